// The page's side of an engine worker: requests go in order, each answered
// by a promise. The worker runs a long request in slices and reads its
// messages in between, so a stop reaches it while it runs: the request then
// ends where it is and answers as a stopped one.
import workerSource from "sorvane:worker-source";

// A page opened from disk may not load a worker script from a file, but it may
// from a blob it made itself.
let workerUrl = null;
function workerScriptUrl() {
  if (!workerUrl) workerUrl = URL.createObjectURL(new Blob([workerSource], { type: "text/javascript" }));
  return workerUrl;
}

export class Engine {
  constructor() {
    this.nextId = 1;
    this.pending = new Map();
    this.worker = null;
    // The id of the last request made, which stop() ends.
    this.lastId = 0;
  }

  // Starts the worker ahead of its first request, which would start it too.
  warmUp() {
    if (!this.worker) this.start();
  }

  start() {
    this.worker = new Worker(workerScriptUrl());
    this.worker.onmessage = ({ data }) => {
      const request = this.pending.get(data.id);
      if (!request) return;
      this.pending.delete(data.id);
      if (data.crashed) request.reject(new Error(data.crashed));
      else request.resolve(data);
    };
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.failAll(new Error(event.message || "le moteur s'est arrêté"));
    };
  }

  request(kind, fields = {}) {
    this.warmUp();
    const id = this.nextId++;
    this.lastId = id;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.worker.postMessage({ id, kind, ...fields });
    });
  }

  // Ends the last request made, if it still runs; it answers as usual, with
  // what a stopped run gives.
  stop() {
    if (this.pending.has(this.lastId)) this.worker.postMessage({ kind: "stop", target: this.lastId });
  }

  // A fresh worker, with nothing in it, after the engine gave up.
  restart() {
    this.worker.terminate();
    this.failAll(new Error("le moteur a été remplacé"));
    this.start();
  }

  failAll(error) {
    for (const { reject } of this.pending.values()) reject(error);
    this.pending.clear();
  }
}
