#!/usr/bin/env python3
"""The whole game in one HTML file that plays from the disk (file://): the page's modules joined
into one script, the worklet's joined into another, and the WebAssembly modules (both builds of the
game, since the browser that opens the file chooses), the worklet and the icons carried inside it.
The page fetches its files by name; here a name is answered from inside the file. There is no
service worker: the file is its own offline copy.

Usage: OneFile.py SITE_FOLDER OUTPUT_FILE"""

import base64
import gzip
import re
import sys
from pathlib import Path

IMPORT = re.compile(r"^import \{([^}]*)\} from '\./([\w-]+\.js)';\n", re.M)
EXPORT = re.compile(r"^export (?:async function|function|class|const|let) (\w+)", re.M)


def joined(site, entry):
    """The module `entry` and every module it imports, in one script: each module's body in a
    function of its own, its exports handed to the modules that import them."""
    order = []

    def visit(name, path=()):
        if name in order:
            return
        if name in path:
            raise SystemExit(f'the modules import each other in a circle: {" → ".join(path + (name,))}')
        for _, imported in IMPORT.findall((site / name).read_text()):
            visit(imported, path + (name,))
        order.append(name)

    visit(entry)
    parts = ['const modules = {};']
    for name in order:
        source = (site / name).read_text()
        if '</script' in source:
            raise SystemExit(f'{name} says </script, which would end the page\'s script')
        exports = EXPORT.findall(source)

        def bind(match):
            names = ', '.join(n.strip().replace(' as ', ': ') for n in match.group(1).split(',') if n.strip())
            return f"const {{ {names} }} = modules['{match.group(2)}'];\n"

        body = EXPORT.sub(lambda m: m.group(0)[len('export '):], IMPORT.sub(bind, source))
        left = re.search(r'^(import|export)\b.*', body, re.M)
        if left:
            raise SystemExit(f'{name}: cannot join a module that says {left.group(0)!r}')
        parts.append(f"modules['{name}'] = (() => {{\n{body}\nreturn {{ {', '.join(exports)} }};\n}})();")
    return '\n'.join(parts)


def encoded(data):
    return base64.b64encode(data).decode()


def packed(data):
    """Gzipped, since the two builds of the game would not fit the file otherwise; reproducibly."""
    return encoded(gzip.compress(data, compresslevel=9, mtime=0))


def main():
    site, output = Path(sys.argv[1]), Path(sys.argv[2])
    worklet = joined(site, 'audio-worklet.js')
    # The WebAssembly modules unpacked only when fetched, so only the chosen build is; the
    # worklet as a data: URL, since a page from the disk cannot load it from a blob: URL.
    modules = ',\n'.join(f"  '{name}': '{packed((site / name).read_bytes())}'"
                          for name in ['game.wasm', 'game-asyncify.wasm', 'audio.wasm'])
    worklets = f"'audio-worklet.js': 'data:text/javascript;base64,{encoded(worklet.encode())}'"
    answer = f"""<script>
// The site's files, carried in this file: what the page fetches or loads by name is answered
// from here.
(() => {{
  const modules = window.molventarikFiles = {{
{modules}
  }};
  const worklets = {{ {worklets} }};
  const unpack = (data) => new Response(new Blob([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))]).stream()
    .pipeThrough(new DecompressionStream('gzip')), {{ headers: {{ 'Content-Type': 'application/wasm' }} }});
  const fetchSite = window.fetch;
  window.fetch = (resource, options) => (resource in modules ? new Promise((resolve) => resolve(unpack(modules[resource])))
    : fetchSite(resource, options));
  if (window.AudioWorklet) {{
    const addModule = AudioWorklet.prototype.addModule;
    AudioWorklet.prototype.addModule = function (url, options) {{
      return addModule.call(this, worklets[url] || url, options);
    }};
  }}
}})();
</script>
"""
    page = (site / 'index.html').read_text()
    svg = encoded((site / 'icon.svg').read_bytes())
    png = encoded((site / 'icon.png').read_bytes())
    replacements = [
        ('<link rel="icon" href="icon.svg"', f'<link rel="icon" href="data:image/svg+xml;base64,{svg}"'),
        ('<link rel="icon" href="icon.png"', f'<link rel="icon" href="data:image/png;base64,{png}"'),
        ('<link rel="manifest" href="manifest.webmanifest">\n', ''),
        ('<link rel="apple-touch-icon" href="icon-256.png">\n', ''),
        # Before the page's first script, which fetches the game's module.
        ('<meta charset="utf-8">\n', f'<meta charset="utf-8">\n{answer}'),
        ('<script type="module" src="main.js"></script>',
         f'<script type="module">\n{joined(site, "main.js")}\n</script>'),
    ]
    for old, new in replacements:
        if old not in page:
            raise SystemExit(f'index.html no longer has {old!r}')
        page = page.replace(old, new)
    output.write_text(page)


main()
