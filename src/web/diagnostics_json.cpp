/*
 * Turns checker diagnostics into the JSON array the page's script reads. Every text value goes
 * through jsonString, which escapes quotes, backslashes and control bytes; messages and
 * suggestions are first passed through text::visible.
 */
#include "web/diagnostics_json.h"

#include <string_view>

#include "text/visible.h"

namespace web {

std::string jsonString(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string diagnosticsJson(const std::vector<checker::Diagnostic>& diagnostics) {
  std::string out = "[";
  for (const checker::Diagnostic& d : diagnostics) {
    // Only the opening bracket gives a size of 1, so every object after the first is preceded by a
    // comma.
    if (out.size() > 1) out += ',';
    out += "{\"line\":" + std::to_string(d.line) + ",\"column\":" + std::to_string(d.column) +
           ",\"length\":" + std::to_string(d.length) + ",\"severity\":" +
           jsonString(checker::severityWord(d.severity)) + ",\"code\":" + jsonString(d.code) +
           ",\"message\":" + jsonString(text::visible(d.message)) +
           ",\"suggestion\":" + jsonString(text::visible(d.suggestion)) + "}";
  }
  return out + "]";
}

}  // namespace web
