// Runs inside the page's Web Worker, after the engine's own script: takes
// requests from the page, calls the engine, posts the texts back. One request
// at a time, in order. A session line or a program runs in slices of about
// kSliceMs; between two, the worker reads its messages, so that a stop from
// the page ends the run where it is, keeping what it computed.
/* global createSorvaneEngine */

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Long enough that going back to the event loop costs nothing measurable,
// short enough that a stop is honoured at once to a person.
const kSliceMs = 25;

// The engine reads its input from a buffer it owns. Its memory may grow
// during any call, so the heap view is taken afresh each time.
function setInput(engine, bytes) {
  const at = engine._sorvane_input(bytes.length);
  engine.HEAPU8.set(bytes, at);
}

// Two texts given at once, the first's length passed alongside: the input
// holds their bytes one after the other. Returns that length.
function setTwoInputs(engine, first, second) {
  const head = encoder.encode(first);
  const tail = encoder.encode(second);
  const both = new Uint8Array(head.length + tail.length);
  both.set(head);
  both.set(tail, head.length);
  setInput(engine, both);
  return head.length;
}

function outputBytes(engine) {
  const at = engine._sorvane_output_data();
  return engine.HEAPU8.slice(at, at + engine._sorvane_output_size());
}

function output(engine) {
  return decoder.decode(outputBytes(engine));
}

// What the page shows apart from the console's text: a session line's hint,
// or the explanation of a failed run.
function hint(engine) {
  const at = engine._sorvane_hint_data();
  return decoder.decode(engine.HEAPU8.subarray(at, at + engine._sorvane_hint_size()));
}

// Back to the event loop for the messages that came meanwhile: a message
// task, as a timer would be held back by the browser's minimum delay.
const channel = new MessageChannel();
let resumeSlices = null;
channel.port1.onmessage = () => resumeSlices();
function yieldToMessages() {
  return new Promise((resume) => {
    resumeSlices = resume;
    channel.port2.postMessage(0);
  });
}

const kEnded = 1;
const kStoreReplaced = 2;
const kLineRunning = 4;
const kLineAwaitingReply = 8;

const kRunRunning = 0;
const kRunAtStep = 1;
const kRunAwaitingReply = 3;

function lineAnswer(engine, flags) {
  return {
    text: output(engine), ended: (flags & kEnded) !== 0, storeReplaced: (flags & kStoreReplaced) !== 0,
    awaitingReply: (flags & kLineAwaitingReply) !== 0,
    hint: hint(engine),
  };
}

// A step comes with the report so far (AFFICHER's lines); a pause at LIRE
// with the report up to its question.
function runAnswer(engine, state) {
  if (state === kRunAtStep) {
    const step = JSON.parse(output(engine));
    engine._sorvane_run_shown();
    return { step, shown: output(engine) };
  }
  if (state === kRunAwaitingReply) return { awaitingReply: true, text: output(engine) };
  return {
    finished: true, text: output(engine), status: engine._sorvane_run_status(), explanation: hint(engine),
    errorLine: engine._sorvane_error_line(), errorColumn: engine._sorvane_error_column(),
  };
}

// The trace of a run with steps: its rows, the console's framed table, and
// the console's CSV file, byte for byte (a decoder would drop its BOM).
function traceOf(engine) {
  engine._sorvane_trace_json();
  const rows = JSON.parse(output(engine));
  engine._sorvane_trace_table();
  const table = output(engine);
  engine._sorvane_trace_csv();
  return { ...rows, table, csv: outputBytes(engine) };
}

// Runs the started program on, slice after slice, until it pauses at a step
// (toNextStep), ends, or the page stops it.
async function advance(engine, toNextStep, control) {
  let state = control.stop ? engine._sorvane_run_stop() : engine._sorvane_run_advance(toNextStep ? 1 : 0, kSliceMs);
  while (state === kRunRunning) {
    await yieldToMessages();
    state = control.stop ? engine._sorvane_run_stop() : engine._sorvane_run_advance(toNextStep ? 1 : 0, kSliceMs);
  }
  return runAnswer(engine, state);
}

// Whether the run under way records its steps, for its answer at the end.
let runWithSteps = false;

function startRun(engine, fileName, source, steps) {
  runWithSteps = steps;
  engine._sorvane_run_start(setTwoInputs(engine, fileName, source), steps ? 1 : 0);
}

// A run with steps answers with its trace once it has finished.
async function steppedAnswer(engine, toNextStep, control) {
  const answer = await advance(engine, toNextStep, control);
  return answer.finished ? { ...answer, trace: traceOf(engine) } : answer;
}

// Runs a session line on, slice after slice, until it is done, pauses at
// LIRE, or the page stops it.
async function lineOn(engine, flags, control) {
  while ((flags & kLineRunning) && !(flags & kLineAwaitingReply)) {
    await yieldToMessages();
    flags = control.stop ? engine._sorvane_session_stop() : engine._sorvane_session_continue(kSliceMs);
  }
  return lineAnswer(engine, flags);
}

const handlers = {
  // level: 1, or 2 for a session at level 2.
  open(engine, { level = 1 }) {
    engine._sorvane_session_open(level);
    return { text: output(engine) };
  },
  line(engine, { line }, control) {
    setInput(engine, encoder.encode(line));
    return lineOn(engine, engine._sorvane_session_line(kSliceMs), control);
  },
  // The reply to the question of a line paused at LIRE.
  reply(engine, { reply }, control) {
    setInput(engine, encoder.encode(reply));
    return lineOn(engine, engine._sorvane_session_reply(kSliceMs), control);
  },
  // Ends a line paused at LIRE, as a stop ends a running one.
  stopLine(engine) {
    return lineAnswer(engine, engine._sorvane_session_stop());
  },
  prompt(engine) {
    engine._sorvane_session_prompt();
    return { text: output(engine) };
  },
  interruptAtPrompt(engine) {
    engine._sorvane_session_interrupt_at_prompt();
    return { text: output(engine) };
  },
  // A whole run; with trace, it records every step and answers with the trace.
  run(engine, { fileName, source, trace }, control) {
    startRun(engine, fileName, source, trace);
    return trace ? steppedAnswer(engine, false, control) : advance(engine, false, control);
  },
  // A run step by step: it pauses after its first statement, then after the
  // next one for each stepNext; stepContinue runs it to its end.
  stepStart(engine, { fileName, source }, control) {
    startRun(engine, fileName, source, true);
    return steppedAnswer(engine, true, control);
  },
  stepNext(engine, fields, control) {
    return steppedAnswer(engine, true, control);
  },
  stepContinue(engine, fields, control) {
    return steppedAnswer(engine, false, control);
  },
  stepStop(engine) {
    return steppedAnswer(engine, false, { stop: true });
  },
  // The reply to LIRE's question, which the run paused at; it goes on as it
  // went, to its next step (toNextStep) or to its end.
  runReply(engine, { reply, toNextStep }, control) {
    setInput(engine, encoder.encode(reply));
    engine._sorvane_run_reply();
    return runWithSteps ? steppedAnswer(engine, toNextStep, control) : advance(engine, false, control);
  },
  // Ends a run paused at LIRE.
  runStop(engine) {
    return runWithSteps ? steppedAnswer(engine, false, { stop: true }) : advance(engine, false, { stop: true });
  },
  // The checker's diagnostics of a program, without running it.
  check(engine, { source }) {
    setInput(engine, encoder.encode(source));
    engine._sorvane_check();
    return { diagnostics: JSON.parse(output(engine)) };
  },
  // An exercise's title, statement, level and problems.
  exerciseRead(engine, { exercise }) {
    setInput(engine, encoder.encode(exercise));
    engine._sorvane_exercise_read();
    return { exercise: JSON.parse(output(engine)) };
  },
  // Each case of the exercise run on the learner's program, as --corriger
  // runs it; the first failed case's trace comes with its framed table and
  // its CSV file, as a run's trace does.
  exerciseGrade(engine, { exercise, source }) {
    engine._sorvane_exercise_grade(setTwoInputs(engine, exercise, source));
    return { grade: JSON.parse(output(engine)) };
  },
};

// Requests wait their turn; a stop goes straight to the request it names,
// running or still waiting.
const waiting = [];
const stopsAhead = new Set();
let current = null;

const ready = createSorvaneEngine();

async function work() {
  const engine = await ready;
  while (waiting.length > 0) {
    const request = waiting.shift();
    const { id, kind } = request;
    current = { id, stop: stopsAhead.delete(id) };
    try {
      const started = performance.now();
      const answer = await handlers[kind](engine, request, current);
      self.postMessage({ id, ...answer, elapsed: performance.now() - started });
    } catch (error) {
      // The engine aborted (out of memory, say) and cannot be used again.
      self.postMessage({ id, crashed: String(error) });
    }
    current = null;
  }
  working = null;
}

let working = null;
self.onmessage = ({ data }) => {
  if (data.kind === "stop") {
    if (current?.id === data.target) current.stop = true;
    else if (waiting.some((request) => request.id === data.target)) stopsAhead.add(data.target);
    return;
  }
  waiting.push(data);
  if (!working) working = work();
};
