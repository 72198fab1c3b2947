#!/usr/bin/python3
"""Reads every image that write-output-samples wrote with Pillow, a decoder
apart from the encoders that wrote them, and compares what it sees with the
uncompressed images beside them, as manifest.json says.

  pillow_reads_outputs.py FOLDER

Pillow reads the top level of a DDS file. It has no reader for the DX10
header's sRGB BC1 and BC3, so those files are read with the classic header
their blocks also fit ("DXT1", "DXT5"); their own header is checked field by
field in the engine tests.
"""
import io
import json
import math
import struct
import sys
from pathlib import Path

from PIL import Image, ImageChops, ImageStat


def psnr(decoded, reference, bands, channels):
    """PSNR of the decoded bands against the reference channels, pooled."""
    squares = samples = 0
    for band, channel in zip(bands, channels):
        difference = ImageChops.difference(decoded.getchannel(band), reference.getchannel(channel))
        stat = ImageStat.Stat(difference)
        squares += stat.sum2[0]
        samples += stat.count[0]
    return math.inf if squares == 0 else 10 * math.log10(255 * 255 * samples / squares)


def as_legacy(data, fourcc):
    """The same blocks behind a classic header: FourCC at 84, no DX10 header."""
    assert data[84:88] == b"DX10", "no DX10 header"
    return data[:84] + fourcc.encode() + data[88:128] + data[148:]


def check(folder, entry, decoded):
    """The problems of one decoded image, as text; none when it reads right."""
    problems = []
    reference = Image.frombytes("RGBA", decoded.size, (folder / entry["reference"]).read_bytes())
    for c in entry["checks"]:
        figure = psnr(decoded, reference, c["bands"], c["channels"])
        wanted = math.inf if c["psnr"] == 0 else c["psnr"]
        if figure < wanted:
            problems.append(f"{entry['file']}: {c['what']} at {figure:.2f} dB, wanted {wanted:.2f}")
    return problems


def main():
    folder = Path(sys.argv[1])
    entries = json.loads((folder / "manifest.json").read_text())
    failed = 0
    for entry in entries:
        data = (folder / entry["file"]).read_bytes()
        if entry["legacy"]:
            data = as_legacy(data, entry["legacy"])
        image = Image.open(io.BytesIO(data))
        # Pillow keeps 16-bit colour as its high bytes; its raw mode says what it read.
        depth = 16 if image.tile and str(image.tile[0][3]).endswith(";16B") else 8
        image.load()
        if image.size != (256, 256) or image.mode != entry["mode"] or depth != entry["depth"]:
            problems = [f"{entry['file']}: Pillow reads {image.mode} {image.size} in {depth} bits"]
        else:
            problems = check(folder, entry, image)
        for p in problems:
            print(p)
        failed += bool(problems)
    print(f"{len(entries) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
