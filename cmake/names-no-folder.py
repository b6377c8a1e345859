"""Fails when the program's read-only data holds the folder's path, as text or as a Qt string literal (UTF-16).

Usage: names-no-folder.py program folder
"""
import subprocess
import sys
import tempfile

program, folder = sys.argv[1], sys.argv[2]
with tempfile.NamedTemporaryFile() as data:
    subprocess.run(["objcopy", "-O", "binary", "--only-section=.rodata", program, data.name], check=True)
    text = data.read()
for encoding in ("utf-8", "utf-16-le"):
    if folder.encode(encoding) in text:
        sys.exit(f"{program} names {folder} ({encoding})")
