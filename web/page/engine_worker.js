// Runs inside the page's Web Worker, after the engine's own script: takes
// requests from the page, calls the engine, posts the texts back. One request
// at a time, in order; a request that runs away is ended by the page, which
// kills this worker.
/* global createSorvaneEngine */

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The engine reads its input from a buffer it owns. Its memory may grow
// during any call, so the heap view is taken afresh each time.
function setInput(engine, bytes) {
  const at = engine._sorvane_input(bytes.length);
  engine.HEAPU8.set(bytes, at);
}

function output(engine) {
  const at = engine._sorvane_output_data();
  return decoder.decode(engine.HEAPU8.subarray(at, at + engine._sorvane_output_size()));
}

// What the page shows apart from the console's text: a session line's hint,
// or the explanation of a failed run.
function hint(engine) {
  const at = engine._sorvane_hint_data();
  return decoder.decode(engine.HEAPU8.subarray(at, at + engine._sorvane_hint_size()));
}

const handlers = {
  open(engine) {
    engine._sorvane_session_open();
    return { text: output(engine) };
  },
  line(engine, { line, stopped }) {
    setInput(engine, encoder.encode(line));
    const flags = engine._sorvane_session_line(stopped ? 1 : 0);
    return { text: output(engine), ended: (flags & 1) !== 0, storeReplaced: (flags & 2) !== 0, hint: hint(engine) };
  },
  // Earlier lines, to rebuild a session's store in a fresh worker; what they
  // wrote was shown the first time.
  replay(engine, { lines }) {
    for (const { line, stopped } of lines) {
      setInput(engine, encoder.encode(line));
      engine._sorvane_session_line(stopped ? 1 : 0);
    }
    return {};
  },
  prompt(engine) {
    engine._sorvane_session_prompt();
    return { text: output(engine) };
  },
  interruptAtPrompt(engine) {
    engine._sorvane_session_interrupt_at_prompt();
    return { text: output(engine) };
  },
  run(engine, { fileName, source, stopped }) {
    const name = encoder.encode(fileName);
    const code = encoder.encode(source);
    const both = new Uint8Array(name.length + code.length);
    both.set(name);
    both.set(code, name.length);
    setInput(engine, both);
    const status = engine._sorvane_run_program(name.length, stopped ? 1 : 0);
    return {
      text: output(engine), status, explanation: hint(engine),
      errorLine: engine._sorvane_error_line(), errorColumn: engine._sorvane_error_column(),
    };
  },
  // The checker's diagnostics of a program, without running it.
  check(engine, { source }) {
    setInput(engine, encoder.encode(source));
    engine._sorvane_check();
    return { diagnostics: JSON.parse(output(engine)) };
  },
};

const ready = createSorvaneEngine();
self.onmessage = async (event) => {
  const { id, kind } = event.data;
  try {
    const engine = await ready;
    const started = performance.now();
    const answer = handlers[kind](engine, event.data);
    self.postMessage({ id, ...answer, elapsed: performance.now() - started });
  } catch (error) {
    // The engine aborted (out of memory, say) and cannot be used again.
    self.postMessage({ id, crashed: String(error) });
  }
};
