#!/usr/bin/python3
"""Assembles the web app's folder from the browser build's .js and .wasm.

  make-site.py --app DIR --page DIR --data DIR --src DIR --font REGULAR --font BOLD
               --icon-tool ORBFALL --version X.Y.Z --out SITE

The folder it writes holds everything a phone needs to install and run the app offline:
index.html (the loading screen, under 50 KB), orbfall.js and orbfall.wasm, the two font faces
cut down to the glyphs the app's texts use (WOFF2), the icons drawn by the app itself, the web
app manifest and the service worker. The worker's cache is named after a hash of every other
file, so any change makes a new version that phones fetch in the background. Each file that
compression makes smaller gets a .br and a .gz copy beside it for the server to send as is.
"""
import argparse
import gzip
import hashlib
import json
import os
import pathlib
import shutil
import subprocess
import sys

try:
    import brotli
    from fontTools import subset
except ImportError as e:  # Debian: python3-brotli, python3-fonttools
    sys.exit(f"make-site: {e.name} is missing (scripts/install-deps.sh installs it)")

LOADING_LIMIT = 50 * 1024
THEME = "#eaf3ff"  # the bright palette's background, the menu's first look


def fail(message):
    sys.exit(f"make-site: {message}")


def texts_of(value, out):
    if isinstance(value, str):
        out.update(value)
    elif isinstance(value, dict):
        for k, v in value.items():
            texts_of(v, out)
    elif isinstance(value, list):
        for v in value:
            texts_of(v, out)


def glyphs(data, src):
    """Every character of the four languages' texts, the printable ASCII range (digits, signs,
    and what the code writes itself, like "x3" and "+120"), and the other characters the sources
    hold (the separators of formatted numbers, symbols drawn as text)."""
    chars = set(chr(c) for c in range(0x20, 0x7F))
    locales = sorted(pathlib.Path(data, "locales").rglob("*.json"))
    if not locales:
        fail(f"no locale files under {data}/locales")
    for path in locales:
        try:
            texts_of(json.loads(path.read_text(encoding="utf-8")), chars)
        except (OSError, ValueError) as e:
            fail(f"{path}: {e}")
    for path in sorted(pathlib.Path(src).rglob("*")):
        if path.suffix in (".cpp", ".h", ".js"):
            chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7F)
    chars.update("\u00a0\u202f\u2009\u2026")
    # Both cases of every letter: the code shows some texts in capitals.
    chars.update("".join(c.upper() + c.lower() for c in list(chars) if c.isalpha()))
    return "".join(sorted(c for c in chars if c.isprintable() or c in "\u00a0\u202f\u2009"))


def subset_font(source, target, text):
    options = subset.Options()
    options.flavor = "woff2"
    options.hinting = False  # the canvas draws at large sizes; hints only add bytes
    options.desubroutinize = True
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]  # a font tool's timestamp, of no use to a browser
    font = subset.load_font(source, options)
    sub = subset.Subsetter(options)
    sub.populate(text=text)
    sub.subset(font)
    subset.save_font(font, target, options)
    # Every character the texts use that the face has must have come through.
    from fontTools.ttLib import TTFont
    had = TTFont(source).getBestCmap()
    kept = TTFont(target).getBestCmap()
    lost = [c for c in text if ord(c) in had and ord(c) not in kept]
    if lost:
        fail(f"{target.name} lost {''.join(lost)!r} in the cut")


def run(cmd):
    result = subprocess.run(cmd, capture_output=True, text=True)
    if result.returncode != 0:
        fail(f"{' '.join(cmd)} failed: {result.stderr.strip() or result.returncode}")


def fill(template, values, keep=()):
    for key, value in values.items():
        template = template.replace("{{" + key + "}}", str(value))
    left = template
    for key in keep:
        left = left.replace("{{" + key + "}}", "")
    if "{{" in left:
        fail(f"a placeholder is left: {left[left.index('{{'):][:40]}")
    return template


def precompress(path):
    """Writes .br and .gz beside the file. The PNG icons and the WOFF2 faces are compressed
    formats already: a copy would be as large, so they go out as they are."""
    if path.suffix in (".png", ".woff2"):
        return []
    raw = path.read_bytes()
    made = []
    for suffix, packed in ((".br", lambda b: brotli.compress(b, quality=11)),
                           (".gz", lambda b: gzip.compress(b, 9, mtime=0))):
        data = packed(raw)
        target = path.with_name(path.name + suffix)
        target.write_bytes(data)
        made.append(len(data))
    return made


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--app", required=True, help="folder of orbfall.js and orbfall.wasm")
    p.add_argument("--page", required=True, help="folder of the page's templates")
    p.add_argument("--data", required=True)
    p.add_argument("--src", required=True)
    p.add_argument("--font", action="append", required=True, help="regular, then bold")
    p.add_argument("--icon-tool", required=True)
    p.add_argument("--version", required=True)
    p.add_argument("--out", required=True)
    a = p.parse_args()
    if len(a.font) != 2:
        fail("--font is given twice: the regular face, then the bold one")
    if not os.access(a.icon_tool, os.X_OK):
        fail(f"the icon tool {a.icon_tool} is not built (cmake --build --preset release-app)")

    out = pathlib.Path(a.out)
    work = out.with_name(out.name + ".new")
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    page = pathlib.Path(a.page)

    for name in ("orbfall.js", "orbfall.wasm"):
        shutil.copyfile(pathlib.Path(a.app, name), work / name)
    # English, the texts' fallback, is packed into the wasm; each other language is a file of its
    # own that the page loads when the app speaks it (its tables merged as the app merges a
    # locale folder's files, in name order).
    for folder in sorted(pathlib.Path(a.data, "locales").iterdir()):
        if not folder.is_dir() or folder.name == "en":
            continue
        tables = {}
        for path in sorted(folder.glob("*.json")):
            for table, entries in json.loads(path.read_text(encoding="utf-8")).items():
                tables.setdefault(table, {}).update(entries)
        (work / f"locale-{folder.name}.json").write_text(
            json.dumps(tables, ensure_ascii=False, separators=(",", ":")), encoding="utf-8")
    text = glyphs(a.data, a.src)
    subset_font(a.font[0], work / "DejaVuSans.woff2", text)
    subset_font(a.font[1], work / "DejaVuSans-Bold.woff2", text)
    for size, name, extra in ((192, "icon-192.png", []), (512, "icon-512.png", []),
                              (512, "icon-maskable-512.png", ["--maskable"])):
        run([a.icon_tool, "--headless", "--icon", str(size), str(work / name)] + extra)

    manifest = {
        "id": "./",
        "name": "Orbfall",
        "short_name": "Orbfall",
        "description": "Five puzzle games: drop and chain numbered orbs, fill rows, merge dice, "
                       "slide blocks, stack a tower.",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "background_color": THEME,
        "theme_color": THEME,
        "lang": "en",
        "categories": ["games"],
        "icons": [
            {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png",
             "purpose": "maskable"},
        ],
    }
    (work / "manifest.webmanifest").write_text(json.dumps(manifest, indent=1) + "\n")

    wasm_bytes = (work / "orbfall.wasm").stat().st_size
    # The site's version: the app's, with a hash of every file the page loads.
    digest = hashlib.sha256()
    for f in sorted(work.iterdir()):
        digest.update(f.name.encode() + b"\0" + f.read_bytes())
    index = fill((page / "index.html").read_text(encoding="utf-8"),
                 {"THEME": THEME, "WASM_BYTES": wasm_bytes}, keep=["SITE_VERSION"])
    digest.update(index.encode())
    site_version = f"{a.version}+{digest.hexdigest()[:12]}"
    index = index.replace("{{SITE_VERSION}}", site_version)
    if len(index.encode()) > LOADING_LIMIT:
        fail(f"index.html is {len(index.encode())} bytes, above the {LOADING_LIMIT} of a first paint")
    (work / "index.html").write_text(index, encoding="utf-8")

    files = ["./"] + sorted(f.name for f in work.iterdir())
    worker = fill((page / "sw.js").read_text(encoding="utf-8"),
                  {"SITE_VERSION": site_version, "FILES": json.dumps(files, indent=0)})
    (work / "sw.js").write_text(worker, encoding="utf-8")

    for f in sorted(work.iterdir()):
        precompress(f)
    # The new folder takes the old one's place in one step for a server that is serving it.
    old = out.with_name(out.name + ".old")
    shutil.rmtree(old, ignore_errors=True)
    if out.exists():
        out.rename(old)
    work.rename(out)
    shutil.rmtree(old, ignore_errors=True)
    print(f"make-site: {out} ({site_version})")


if __name__ == "__main__":
    main()
