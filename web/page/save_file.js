// Saving a program: the browser downloads it as a file, to wherever it puts
// downloads. Nothing leaves the computer.
export function downloadText(fileName, text) {
  const url = URL.createObjectURL(new Blob([text], { type: "application/octet-stream" }));
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  // Some browsers read the blob after the click's event has ended.
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

// A file name as given by a person: trimmed, without folder separators, with
// the language's extension.
export function programFileName(given) {
  const name = given.trim().replace(/[\\/:*?"<>|]+/g, "_");
  if (name === "" || name === ".sorvane") return null;
  return name.toLowerCase().endsWith(".sorvane") ? name : `${name}.sorvane`;
}
