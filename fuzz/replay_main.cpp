// Replays saved fuzz inputs without the fuzzer: each argument is a file or a
// folder of files, each file one input. A crash or a sanitizer report fails,
// and so does an argument that names nothing, or a folder without an input:
// a replay that tests nothing must not pass.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void replay(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The inputs under path; -1 when path names nothing.
long replayAll(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) {
    replay(path);
    return 1;
  }
  if (!std::filesystem::is_directory(path, error)) return -1;
  long inputs = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
    if (!entry.is_regular_file()) continue;
    replay(entry.path());
    ++inputs;
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " FILE_OR_FOLDER...\n";
    return 2;
  }
  long total = 0;
  for (int i = 1; i < argc; ++i) {
    const long inputs = replayAll(argv[i]);
    if (inputs < 0) {
      std::cerr << argv[i] << ": no such file or folder\n";
      return 1;
    }
    if (inputs == 0) {
      std::cerr << argv[i] << ": no input to replay\n";
      return 1;
    }
    std::cout << argv[i] << ": replayed " << inputs << " inputs\n";
    total += inputs;
  }
  std::cout << "replayed " << total << " inputs\n";
  return 0;
}
