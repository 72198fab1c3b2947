#!/usr/bin/python3
"""Reads the DXT1 (BC1) and DXT5 (BC3) DDS files and the 32-bit Targa images
that write-output-samples wrote with ImageMagick 6 (its convert command, a
decoder apart from the encoders), as raw RGBA of the top level, and compares
them with the uncompressed images beside them as manifest.json says. Pillow
only measures the difference.

  imagemagick_reads_dxt.py FOLDER
"""
import json
import subprocess
import sys
from pathlib import Path

from PIL import Image

from pillow_reads_outputs import check

CONVERT = "/usr/bin/convert"


def main():
    folder = Path(sys.argv[1])
    entries = [e for e in json.loads((folder / "manifest.json").read_text()) if e["imagemagick"]]
    failed = 0
    for entry in entries:
        # Without -auto-orient ImageMagick 6 hands out rows in file order,
        # bottom row first for a Targa image.
        run = subprocess.run([CONVERT, str(folder / entry["file"]) + "[0]", "-auto-orient", "-depth", "8", "rgba:-"],
                             capture_output=True, timeout=60)
        if run.returncode != 0 or len(run.stdout) != 256 * 256 * 4:
            problems = [f"{entry['file']}: ImageMagick fails: {run.stderr.decode(errors='replace').strip()}"]
        else:
            problems = check(folder, entry, Image.frombytes("RGBA", (256, 256), run.stdout))
        for p in problems:
            print(p)
        failed += bool(problems)
    print(f"{len(entries) - failed} passed, {failed} failed")
    return 1 if failed or not entries else 0


if __name__ == "__main__":
    sys.exit(main())
