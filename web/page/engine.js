// The page's side of an engine worker: requests go in order, each answered
// by a promise. A runaway request is ended by killing the worker; a fresh one
// takes its place, and the killed request's promise settles as `stopped`.
import workerSource from "sorvane:worker-source";

// A page opened from disk may not load a worker script from a file, but it may
// from a blob it made itself.
let workerUrl = null;
function workerScriptUrl() {
  if (!workerUrl) workerUrl = URL.createObjectURL(new Blob([workerSource], { type: "text/javascript" }));
  return workerUrl;
}

export const stopped = Symbol("stopped");

export class Engine {
  constructor() {
    this.nextId = 1;
    this.pending = new Map();
    this.worker = null;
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
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.worker.postMessage({ id, kind, ...fields });
    });
  }

  // Ends whatever the worker is doing; it starts afresh, with nothing in it.
  restart() {
    this.worker.terminate();
    for (const { resolve } of this.pending.values()) resolve(stopped);
    this.pending.clear();
    this.start();
  }

  failAll(error) {
    for (const { reject } of this.pending.values()) reject(error);
    this.pending.clear();
  }
}
