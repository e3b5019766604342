// Standard input and output as a person meets them: in a console window,
// typing, with Ctrl+C to stop a run. Pipes and files keep their exact bytes.
#pragma once

#include <memory>
#include <string_view>

#include "repl/line_reader.h"
#include "token/level.h"

namespace platform {

// Sets standard input and output up for UTF-8 text. On a Windows console
// they go through the wide-character API. Call once, before any I/O.
void init();

// From here on Ctrl+C asks the evaluation under way to stop, and a wait for
// input to give up, instead of ending the program.
void catchInterruptions();

// The session's input: standard input, read so that a Ctrl+C while it waits
// is reported as such.
std::unique_ptr<repl::ByteSource> standardInput();

// The interactive session's input. On a POSIX terminal it is read through
// the line editor, which draws prompt (the session has just written it)
// again with the line, coloured with the words of the session's level;
// elsewhere it is standardInput().
std::unique_ptr<repl::ByteSource> sessionInput(std::string_view prompt, token::Level level = token::Level::One);

// True when standard input is a person typing at a console or terminal,
// not a pipe or a file.
bool inputIsTerminal();

// True when standard output is a terminal or a console window a person
// reads, not a pipe or a file: what is said only to a person (hints,
// progress) goes there alone, so that pipes and files keep their exact bytes.
bool outputIsTerminal();

// True when the program is the only one attached to its console window, as
// after a double-click: the window closes as soon as the program ends.
bool ownsItsWindow();

// Asks for Enter and waits for it, or for the end of the input.
void waitForEnter();

}  // namespace platform
