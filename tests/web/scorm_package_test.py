#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The package for learning platforms, build-web/quendolin-scorm.zip: its
manifest at the root, valid against the SCORM 1.2 schemas, naming the suite
as one content object launched at index.html and listing exactly the files
the zip holds, which are the page's own but the service worker. Altered
copies of the package show that each fault is found.

Usage: scorm_package_test.py SOURCE_DIR. Exits 77 (skipped) where the
browser test does: without chromium, emscripten or npm.
"""
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
import zipfile
from pathlib import Path

IMSCP = "{http://www.imsproject.org/xsd/imscp_rootv1p1p2}"
ADLCP = "{http://www.adlnet.org/xsd/adlcp_rootv1p2}"
MANIFEST = "imsmanifest.xml"


def schema_faults(manifest, schema):
    run = subprocess.run(["xmllint", "--nonet", "--noout", "--schema", str(schema), "-"],
                         input=manifest, capture_output=True, check=False)
    if run.returncode == 0:
        return []
    # The schemas' own copy of the xml namespace draws a warning on every
    # run; only what is said about the manifest counts.
    lines = run.stderr.decode(errors="replace").splitlines()
    said = [line for line in lines if line.startswith("-:")] or lines
    return ["the manifest does not validate against the SCORM 1.2 schemas: " + " | ".join(said)]


def structure_faults(root):
    """What the schemas leave open but a platform relies on."""
    faults = []
    metadata = root.find(IMSCP + "metadata")
    if metadata is None or metadata.findtext(IMSCP + "schema") != "ADL SCORM" \
            or metadata.findtext(IMSCP + "schemaversion") != "1.2":
        faults.append("the manifest's metadata does not say ADL SCORM 1.2")
    organizations = root.findall(f"{IMSCP}organizations/{IMSCP}organization")
    items = root.findall(f"{IMSCP}organizations/{IMSCP}organization/{IMSCP}item")
    resources = root.findall(f"{IMSCP}resources/{IMSCP}resource")
    if len(organizations) != 1 or len(items) != 1 or len(resources) != 1:
        faults.append(f"the manifest has {len(organizations)} organizations, {len(items)} items and "
                      f"{len(resources)} resources, not one of each")
        return faults
    if root.find(IMSCP + "organizations").get("default") != organizations[0].get("identifier"):
        faults.append("the organizations' default is not the organization")
    resource = resources[0]
    if items[0].get("identifierref") != resource.get("identifier"):
        faults.append("the item does not launch the resource")
    if resource.get(ADLCP + "scormtype") != "sco" or resource.get("href") != "index.html":
        faults.append("the resource is not a content object launched at index.html")
    return faults


def package_faults(entries, schema):
    """Every fault of a package, given as its entries' names and contents."""
    if MANIFEST not in entries:
        return [f"no {MANIFEST} at the package's root"]
    manifest = entries[MANIFEST]
    faults = schema_faults(manifest, schema)
    try:
        root = ElementTree.fromstring(manifest)
    except ElementTree.ParseError as error:
        return faults + [f"the manifest is not XML: {error}"]
    faults += structure_faults(root)
    listed = [file.get("href") for file in root.iter(IMSCP + "file")]
    files = set(entries) - {MANIFEST}
    faults += [f"{name} is listed twice" for name in sorted({n for n in listed if listed.count(n) > 1})]
    faults += [f"{name} is listed but not in the package" for name in sorted(set(listed) - files)]
    faults += [f"{name} is in the package but not listed" for name in sorted(files - set(listed))]
    faults += [f"{name} is in the package" for name in ["sw.js"] if name in entries]
    if "index.html" not in files:
        faults.append("index.html is not in the package")
    return faults


def read_package(path):
    with zipfile.ZipFile(path) as package:
        broken = package.testzip()
        if broken is not None:
            sys.exit(f"FAIL: {broken} in {path} is damaged")
        names = package.namelist()
        if len(names) != len(set(names)):
            sys.exit(f"FAIL: {path} holds an entry twice")
        return {name: package.read(name) for name in names}


def page_faults(entries, page_dir):
    """The package holds the page as built, every file of it but the service worker
    and the compressed copies for web servers (a platform serves its files itself)."""
    page = {path.name for path in page_dir.iterdir()
            if path.is_file() and path.suffix not in (".gz", ".br")} - {"sw.js"}
    files = set(entries) - {MANIFEST}
    faults = [f"the page's {name} is not in the package" for name in sorted(page - files)]
    faults += [f"the package's {name} differs from the page's: the package is older than the page"
               for name in sorted(page & files) if (page_dir / name).read_bytes() != entries[name]]
    return faults


def altered(entries, change):
    copy = dict(entries)
    change(copy)
    return copy


def edit_manifest(pattern, replacement):
    def change(entries):
        text = entries[MANIFEST].decode()
        edited = re.sub(pattern, replacement, text, count=1, flags=re.DOTALL)
        assert edited != text, f"the fault {pattern!r} found nothing to alter in the manifest"
        entries[MANIFEST] = edited.encode()
    return change


def drop(name):
    return lambda entries: entries.pop(name)


def add(name):
    return lambda entries: entries.update({name: b"// a file of no one's\n"})


def pack_listed(name):
    def change(entries):
        add(name)(entries)
        edit_manifest(r'(<file href="index.html"/>)', rf'\1<file href="{name}"/>')(entries)
    return change


def move_manifest(folder):
    return lambda entries: entries.update({f"{folder}/{MANIFEST}": entries.pop(MANIFEST)})


# Each fault, made in a copy of the real package, and what must be said of it.
FAULTS = [
    ("a manifest without its organizations", edit_manifest(r"<organizations.*</organizations>", ""),
     "does not validate"),
    ("a content object of a kind SCORM does not know", edit_manifest(r'scormtype="sco"', 'scormtype="lesson"'),
     "does not validate"),
    ("a manifest for another SCORM", edit_manifest(r"<schemaversion>1\.2<", "<schemaversion>1.3<"),
     "does not say ADL SCORM 1.2"),
    ("a resource launched elsewhere", edit_manifest(r'href="index\.html">', 'href="start.html">'),
     "launched at index.html"),
    ("a file listed that the zip lacks", drop("page.css"), "page.css is listed but not in the package"),
    ("a file in the zip that is not listed", add("extra.js"), "extra.js is in the package but not listed"),
    ("the service worker packed and listed", pack_listed("sw.js"), "sw.js is in the package"),
    ("the manifest in a folder", move_manifest("quendolin"), f"no {MANIFEST} at the package's root"),
]


def main():
    source = Path(sys.argv[1])
    if not all(shutil.which(tool) for tool in ["chromium", "emcmake", "npm"]):
        print("SKIPPED the package's test: like the browser test, it needs chromium, emscripten and npm (.ci/run installs them)")
        return 77
    zip_path = source / "build-web" / "quendolin-scorm.zip"
    schema = source / "tests" / "web" / "scorm_manifest.xsd"
    if not zip_path.is_file():
        print(f"FAIL: {zip_path} is not built: ./test.sh builds it (or: ./web.sh --scorm)")
        return 1
    if not (source / "tests" / "web" / "scorm-schemas" / "imscp_rootv1p1p2.xsd").is_file():
        print("FAIL: the SCORM 1.2 schemas are not there: ./test.sh fetches them "
              "(or: source tools/setup.sh; quendolin_fetch_scorm_schemas)")
        return 1
    if not shutil.which("xmllint"):
        print("FAIL: xmllint is missing: ./test.sh installs it (Debian's libxml2-utils)")
        return 1

    entries = read_package(zip_path)
    faults = package_faults(entries, schema) + page_faults(entries, source / "build-web" / "page")
    for fault in faults:
        print(f"FAIL: {fault}")
    if faults:
        return 1
    for case, change, expected in FAULTS:
        found = package_faults(altered(entries, change), schema)
        if not any(expected in fault for fault in found):
            print(f"FAIL: {case}: no fault saying \"{expected}\" among {found}")
            faults.append(case)
    if faults:
        return 1
    print(f"{zip_path.name}: {len(entries) - 1} files and a valid manifest, {zip_path.stat().st_size} bytes; "
          f"{len(FAULTS)} faults found in altered copies")
    return 0


if __name__ == "__main__":
    sys.exit(main())
