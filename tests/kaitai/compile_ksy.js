// Compiles a .ksy file to Python with Kaitai Struct's compiler, which npm
// publishes as a library only.
// Usage: node compile_ksy.js FILE.ksy OUTPUT_DIR
"use strict";
const fs = require("fs");
const path = require("path");
const yaml = require("js-yaml");
// Before 0.11 the module is the compiler's constructor, since then the
// compiler itself.
const exported = require("kaitai-struct-compiler");
const compiler = typeof exported === "function" ? new exported() : exported;

const [ksyPath, outputDir] = process.argv.slice(2);
const ksy = yaml.load(fs.readFileSync(ksyPath, "utf8"));
compiler
  .compile("python", ksy, null, false)
  .then((files) => {
    for (const [name, text] of Object.entries(files))
      fs.writeFileSync(path.join(outputDir, name), text);
  })
  .catch((error) => {
    console.error("compile_ksy: " + (error && error.stack ? error.stack : error));
    process.exit(1);
  });
