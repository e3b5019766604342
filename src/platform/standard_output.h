// Standard output that tells when it lost text: a full disk, a closed
// output. The program then ends with status 1 and says so on standard
// error, the one message written there. A reader that went away (a pipe
// into head) ends the program quietly, as it ends cat.
#pragma once

namespace platform {

// First thing in main: a standard stream found closed gets a stand-in that
// refuses writes, so no file opened later takes its number (and its text);
// a broken pipe ends the program by its signal, whatever the parent set.
void guardStandardStreams();

enum class OutputEnd { Whole, Lost, ReaderGone };

// Flushes standard output and tells whether all of it was delivered.
OutputEnd finishOutput();

// The message for lost output, on standard error.
void reportLostOutput();

}  // namespace platform
