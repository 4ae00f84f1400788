// The host's folders at their own paths, through Emscripten's node file system rather than the
// raw one: under the raw one, redirecting standard error to a file (as the tests' capture of
// stderr does) catches nothing.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var fs = require('fs');
  fs.readdirSync('/').forEach(function (name) {
    var path = '/' + name;
    if (name === 'dev' || name === 'proc' || name === 'sys') return;
    try {
      if (!fs.statSync(path).isDirectory()) return;
    } catch (e) {
      return;
    }
    try { FS.mkdir(path); } catch (e) {}
    FS.mount(NODEFS, { root: path }, path);
  });
  FS.chdir(process.cwd());
});
