/*
 * Turns one step of a run, and a whole trace of a run, into JSON text by appending to a single
 * string. Names, values and cells go through jsonString, and flags go through the local boolean
 * helper. stepJson walks the snapshot once and takes the next change only when its name matches
 * the current variable. traceJson writes the columns, then one object per row, then the trace-wide
 * flags and counts.
 */
#include "web/step_json.h"

#include "web/diagnostics_json.h"

namespace web {

namespace {

// Gives JSON's literal keywords rather than the 1 or 0 that std::to_string would give for a bool.
const char* boolean(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string stepJson(std::size_t line, const stepper::Snapshot& variables, const std::vector<stepper::Change>& changes) {
  std::string out = "{\"line\":" + std::to_string(line) + ",\"variables\":[";
  // Both lists are in first-binding order: one walk over them pairs them.
  std::size_t change = 0;
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const stepper::Variable& variable = variables[i];
    bool isNew = false;
    bool changed = false;
    // A variable with no matching change gets both flags false. For example, variables x, y, z
    // with the changes [y new] give x false/false, y isNew true and changed false, and z
    // false/false.
    if (change < changes.size() && changes[change].name == variable.name) {
      isNew = changes[change].isNew;
      // The two flags exclude each other: a fresh binding is reported as new, never also as
      // changed.
      changed = !isNew;
      ++change;
    }
    if (i > 0) out += ',';
    out += "{\"name\":" + jsonString(variable.name) + ",\"text\":" + jsonString(variable.text) +
           ",\"isNew\":" + boolean(isNew) + ",\"changed\":" + boolean(changed) + "}";
  }
  return out + "]}";
}

std::string traceJson(const stepper::Trace& trace) {
  std::string out = "{\"columns\":[";
  for (std::size_t i = 0; i < trace.columns().size(); ++i) {
    if (i > 0) out += ',';
    out += jsonString(trace.columns()[i]);
  }
  out += "],\"rows\":[";
  bool first = true;
  for (const stepper::Trace::Row& row : trace.rows()) {
    if (!first) out += ',';
    first = false;
    out += "{\"step\":" + std::to_string(row.step) + ",\"line\":" + std::to_string(row.line) + ",\"cells\":[";
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      if (i > 0) out += ',';
      out += jsonString(row.cells[i]);
    }
    out += "],\"changed\":[";
    for (std::size_t i = 0; i < row.changed.size(); ++i) {
      if (i > 0) out += ',';
      out += boolean(row.changed[i]);
    }
    out += ']';
    // These fields are added to every row or to none, following the trace-wide flags, so all rows
    // share one shape.
    if (trace.display()) out += ",\"shown\":" + jsonString(row.shown);
    if (trace.endsInError()) out += ",\"error\":" + jsonString(row.error);
    out += '}';
  }
  return out + "],\"display\":" + boolean(trace.display()) + ",\"endsInError\":" + boolean(trace.endsInError()) +
         ",\"steps\":" + std::to_string(trace.steps()) + ",\"leftOut\":" + std::to_string(trace.leftOut()) +
         ",\"maximum\":" + std::to_string(trace.maximum()) + "}";
}

}  // namespace web
