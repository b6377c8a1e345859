"""Fails when the program's read-only data holds the folder's path, as text or as a Qt string literal (UTF-16).

The names of source files compiled from the folder (moc's, the platform's copied headers) are not places the
program looks: the sanitizers record them for their reports, and without a compiler cache that makes paths
relative they are absolute. Those are left out; any other mention of the folder (a library, a search folder)
fails.

Usage: names-no-folder.py program folder
"""
import re
import subprocess
import sys
import tempfile

program, folder = sys.argv[1], sys.argv[2]
with tempfile.NamedTemporaryFile() as data:
    subprocess.run(["objcopy", "-O", "binary", "--only-section=.rodata", program, data.name], check=True)
    text = data.read()
# A name the compiler records: the folder, a path inside it to a .cpp or .h file, then the end of the text or
# what follows a file name in a report or a lambda's type (":129:67)").
recorded = re.compile(r"/[^\0:()'\"\s]*\.(cpp|h)(?=$|[\0:])")
# The data as text in each encoding (UTF-16 at both alignments), bytes that are no text read as such.
readings = [("utf-8", text.decode("utf-8", errors="surrogateescape"))]
readings += [("utf-16-le", text[start:].decode("utf-16-le", errors="replace")) for start in (0, 1)]
for encoding, data in readings:
    for match in re.finditer(re.escape(folder), data):
        if not recorded.match(data, match.end()):
            sys.exit(f"{program} names {folder} ({encoding}): {data[match.start():match.start() + 120]!r}")
