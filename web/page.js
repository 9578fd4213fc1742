// The page's script: the listener's choices, the run in a worker, and what
// the run leaves shown. Every rule of the conversion is the program's, in
// the WebAssembly: this script hands it the chosen files, and shows and
// saves what it gives back.
"use strict";

// The worker, which runs one conversion as the program runs one: it gives
// the program the chosen files, which the program opens under its names
// for them, and hands back the console's text, the load file and the first
// rows. Its text comes before the program's in the worker's script.
function ravoWorker() {
  var SliceBytes = 1 << 20;
  var inputs = [];  // the station list (0) and the presets (1), or null
  var slices = [];  // the slice of each input read last: {start, bytes}
  var consoleParts = [];
  var ready = false;
  var pending = null;
  var files = new FileReaderSync();
  var utf8 = new TextDecoder("utf-8", {fatal: true});
  var latin1 = new TextDecoder("latin1");

  // The program is inlined whole, its WebAssembly too: nothing is fetched.
  // (Its loader would try the WebAssembly's data: address with fetch first,
  // which the page's policy refuses, before it decodes it in place.)
  self.fetch = undefined;

  function text(bytes) {
    try {
      return utf8.decode(bytes);
    } catch (e) {
      return latin1.decode(bytes);
    }
  }

  self.Module = {
    ravoHasInput: function (input) { return inputs[input] ? 1 : 0; },
    ravoReadInput: function (input, offset, buffer, size) {
      var file = inputs[input];
      var slice = slices[input];
      try {
        if (!slice || offset < slice.start || offset >= slice.start + slice.bytes.length) {
          if (offset >= file.size) return 0;
          slice = slices[input] = {
            start: offset,
            bytes: new Uint8Array(files.readAsArrayBuffer(file.slice(offset, offset + SliceBytes)))
          };
          if (input === 0) postMessage({kind: "progress", done: offset, total: file.size});
        }
        var from = offset - slice.start;
        var count = Math.min(size, slice.bytes.length - from);
        Module.HEAPU8.set(slice.bytes.subarray(from, from + count), buffer);
        return count;
      } catch (e) {
        return -1;
      }
    },
    ravoConsolePut: function (bytes) { consoleParts.push(bytes); },
    onRuntimeInitialized: function () {
      ready = true;
      postMessage({kind: "ready"});
      if (pending) run(pending);
    },
    print: function () {},
    printErr: function () {}
  };

  function run(request) {
    inputs = [request.list, request.presets];
    var status = Module._ravo_run();
    var parts = [];
    var size = 0;
    for (var i = 0; i < Module._ravo_load_file_parts(); ++i) {
      var at = Module._ravo_load_file_part(i), length = Module._ravo_load_file_part_size(i);
      parts.push(new Blob([Module.HEAPU8.subarray(at, at + length)]));
      size += length;
    }
    var table = [];
    var at = Module._ravo_table(11), end = at + Module._ravo_table_size();
    // Taken after the call, which may have grown the memory and with it
    // replaced the view of it.
    var bytes = Module.HEAPU8;
    var view = new DataView(bytes.buffer);
    while (at < end) {
      var row = [], cells = view.getUint32(at, true);
      at += 4;
      for (var c = 0; c < cells; ++c) {
        var length = view.getUint32(at, true);
        row.push(text(bytes.subarray(at + 4, at + 4 + length)));
        at += 4 + length;
      }
      table.push(row);
    }
    var shown = new Blob(consoleParts);
    postMessage({
      kind: "done",
      name: Module.UTF8ToString(Module._ravo_load_file_name()),
      status: status,
      created: Module._ravo_load_file_created() !== 0,
      loadFile: new Blob(parts, {type: "application/octet-stream"}),
      size: size,
      rows: Module._ravo_rows(),
      table: table,
      console: latin1.decode(new Uint8Array(files.readAsArrayBuffer(shown)))
    });
  }

  self.onmessage = function (event) {
    if (ready) run(event.data);
    else pending = event.data;
  };
  self.onerror = function (event) {
    postMessage({kind: "broken", error: String(event.message || event)});
  };
  Module.onAbort = function (what) {
    postMessage({kind: "broken", error: String(what)});
  };
}

(function () {
  var program = document.getElementById("ravo-program").textContent;
  var workerUrl = URL.createObjectURL(new Blob(
      ["(" + ravoWorker.toString() + ")();\n", program], {type: "text/javascript"}));
  var form = document.getElementById("files");
  var list = document.getElementById("list");
  var presets = document.getElementById("presets");
  var noPresets = document.getElementById("no-presets");
  var convert = document.getElementById("convert");
  var progress = document.getElementById("progress");
  var bar = document.getElementById("bar");
  var progressText = document.getElementById("progress-text");
  var result = document.getElementById("result");
  var failure = document.getElementById("failure");
  var summary = document.getElementById("summary");
  var save = document.getElementById("save");
  var firstRows = document.getElementById("first-rows");
  var consoleText = document.getElementById("console");
  var status = document.getElementById("status");
  var worker = null;
  var saved = null;  // the load file to save, and its address
  var started = 0;

  function megabytes(bytes) { return (bytes / 1e6).toFixed(1) + " MB"; }

  // A worker is started before it is needed, so that the program is ready
  // when the listener converts; each run has one of its own, as each run
  // of the program is a process of its own.
  function startWorker() {
    worker = new Worker(workerUrl);
    worker.onmessage = function (event) { shown(event.data); };
    worker.onerror = function (event) {
      event.preventDefault();
      shown({kind: "broken", error: String(event.message || "the converter did not start")});
    };
  }

  function meaningOf(report) {
    var best = null;
    document.querySelectorAll("#messages tr[data-message]").forEach(function (row) {
      var message = row.getAttribute("data-message");
      if (report.indexOf(message) === 0 && (!best || message.length > best.getAttribute("data-message").length))
        best = row;
    });
    return best ? best.cells[1].textContent : "";
  }

  function showTable(table) {
    var head = document.querySelector("#rows thead"), body = document.querySelector("#rows tbody");
    head.textContent = "";
    body.textContent = "";
    if (table.length < 2) {
      firstRows.hidden = true;
      return;
    }
    var tr = head.insertRow();
    table[0].forEach(function (name) {
      var th = document.createElement("th");
      th.scope = "col";
      th.textContent = name;
      tr.appendChild(th);
    });
    table.slice(1).forEach(function (row) {
      var tr = body.insertRow();
      row.forEach(function (value) { tr.insertCell().textContent = value; });
    });
    document.getElementById("rows-caption").textContent =
        (table.length === 2 ? "The first row" : "The first " + (table.length - 1) + " rows") +
        " (scroll sideways for PRESET, PAGE, the hours and METER BAND):";
    firstRows.hidden = false;
  }

  function finish() {
    progress.hidden = true;
    convert.disabled = false;
    result.hidden = false;
    worker.terminate();
    delete form.dataset.ready;
    startWorker();
  }

  function shown(message) {
    if (message.kind === "ready") {
      form.dataset.ready = "true";
      return;
    }
    if (message.kind === "progress") {
      bar.value = message.done / Math.max(1, message.total);
      progressText.textContent = "Reading the station list: " + megabytes(message.done) + " of " +
          megabytes(message.total);
      return;
    }
    var seconds = (performance.now() - started) / 1000;
    if (message.kind === "broken") {
      // The program could not start or run in this browser: with too little
      // memory for it, as the program itself would say.
      failure.hidden = false;
      var memory = /memory|RangeError|allocat/i.test(message.error);
      document.getElementById("report").textContent = memory ? "Out of string space" : message.error;
      document.getElementById("meaning").textContent = memory ? meaningOf("Out of string space") : "";
      summary.textContent = "The converter could not run in this browser: " + message.error;
      save.hidden = true;
      firstRows.hidden = true;
      consoleText.textContent = "";
      result.dataset.state = "broken";
      status.textContent = "The run stopped: " + document.getElementById("report").textContent + ". " +
          summary.textContent;
      finish();
      failure.focus();
      return;
    }
    var rows = message.rows;
    var entries = rows === 1 ? "1 entry" : rows + " entries";
    consoleText.textContent = message.console;
    if (saved) URL.revokeObjectURL(saved.url);
    saved = null;
    var withoutPresets = noPresets.checked ? ", without presets (an empty PRESETS.TXT)" : "";
    if (message.status === 0) {
      failure.hidden = true;
      summary.textContent = "Converted: " + entries + withoutPresets + ", " + message.size +
          " bytes of VUVORUZ.OUT, in " + seconds.toFixed(2) + " s.";
      save.textContent = "Save VUVORUZ.OUT";
      saved = {blob: message.loadFile, name: message.name};
    } else {
      var lines = message.console.split("\r\n").filter(function (line) { return line !== ""; });
      var report = lines.length ? lines[lines.length - 1] : "";
      document.getElementById("report").textContent = report;
      document.getElementById("meaning").textContent = meaningOf(report);
      failure.hidden = false;
      if (!message.created) {
        summary.textContent = "No VUVORUZ.OUT was made.";
      } else if (message.size === 0) {
        summary.textContent = "VUVORUZ.OUT is left empty.";
      } else {
        summary.textContent = "VUVORUZ.OUT holds what was written before the failure: " + entries +
            ", " + message.size + " bytes.";
        save.textContent = "Save the rows written before the failure as VUVORUZ.OUT";
        saved = {blob: message.loadFile, name: message.name};
      }
    }
    save.hidden = !saved;
    if (saved) saved.url = URL.createObjectURL(saved.blob);
    showTable(message.table);
    result.dataset.state = message.status === 0 ? "converted" : "failed";
    result.dataset.entries = String(rows);
    result.dataset.seconds = seconds.toFixed(3);
    // What a screen reader says once the run is over, the page's words.
    status.textContent = (message.status === 0 ? "" : "The run stopped: " +
        document.getElementById("report").textContent + ". ") + summary.textContent;
    finish();
    (message.status === 0 ? save : failure).focus();
  }

  save.addEventListener("click", function () {
    if (!saved) return;
    var link = document.createElement("a");
    link.href = saved.url;
    link.download = saved.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
  });

  form.addEventListener("submit", function (event) {
    event.preventDefault();
    convert.disabled = true;
    result.hidden = true;
    delete result.dataset.state;
    bar.value = 0;
    progressText.textContent = "Reading the station list";
    status.textContent = "Converting";
    progress.hidden = false;
    started = performance.now();
    worker.postMessage({
      list: list.files[0] || null,
      presets: noPresets.checked ? new Blob([]) : presets.files[0] || null
    });
  });

  noPresets.addEventListener("change", function () { presets.disabled = noPresets.checked; });

  // A file dropped on its box is chosen, as if picked; dropped elsewhere,
  // the browser does not open it in place of the page.
  [["list-zone", list], ["presets-zone", presets]].forEach(function (pair) {
    var zone = document.getElementById(pair[0]), input = pair[1];
    zone.addEventListener("dragover", function (event) {
      event.preventDefault();
      zone.classList.add("dropping");
    });
    zone.addEventListener("dragleave", function () { zone.classList.remove("dropping"); });
    zone.addEventListener("drop", function (event) {
      event.preventDefault();
      event.stopPropagation();
      zone.classList.remove("dropping");
      if (!event.dataTransfer.files.length) return;
      var one = new DataTransfer();
      one.items.add(event.dataTransfer.files[0]);
      input.files = one.files;
      if (input === presets) {
        noPresets.checked = false;
        presets.disabled = false;
      }
    });
  });
  window.addEventListener("dragover", function (event) { event.preventDefault(); });
  window.addEventListener("drop", function (event) { event.preventDefault(); });
  failure.tabIndex = -1;

  startWorker();
})();
