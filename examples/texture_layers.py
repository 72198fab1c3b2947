#!/usr/bin/env python3
"""texture_layers.cpp in Python, through the C interface with ctypes alone.

Loads a texture file at 1024 pixels a side (or the side --size gives: 256,
512, 1024, 2048 or 4096), prints each layer's first pixel and mean colour,
and writes layer 0 as a PNG image and as a DDS file (BC3 with its mip chain,
alpha from layer 1's luma).

    texture_layers.py [--library PATH] [--size N] TEXTURE.pxw [LAYER0.png [LAYER0.dds]]

The library is libzirvane.so.2 where the system finds it, or PATH, or the
file the ZIRVANE_LIBRARY environment variable names.
"""
import argparse
import ctypes
import ctypes.util
import os
import sys

# The C interface's numbers (zirvane/api.h, zirvane/zirvane_c.h): fixed, new
# ones are only added at the end.
ZV_ERROR_NONE = 0
ZV_CHANNEL_RED, ZV_CHANNEL_GREEN, ZV_CHANNEL_BLUE, ZV_CHANNEL_LUMA = range(4)
ZV_DDS_BC1, ZV_DDS_BC3, ZV_DDS_BC4, ZV_DDS_BC5, ZV_DDS_RGBA8 = range(5)
ZV_LAYERS = 4


class Source(ctypes.Structure):
    _fields_ = [("layer", ctypes.c_int), ("channel", ctypes.c_int)]


class ZirvaneError(Exception):
    pass


class Zirvane:
    """The functions of libzirvane this script calls, with their C types."""

    def __init__(self, path):
        lib = ctypes.CDLL(path)
        out_bytes = [ctypes.POINTER(ctypes.c_size_t), ctypes.POINTER(ctypes.c_int)]
        self._signatures(lib, {
            "zv_version": (ctypes.c_char_p, []),
            "zv_error_message": (ctypes.c_char_p, [ctypes.c_int]),
            "zv_load_file_at": (ctypes.c_void_p, [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]),
            "zv_side": (ctypes.c_int, [ctypes.c_void_p]),
            "zv_free": (None, [ctypes.c_void_p]),
            "zv_layer": (ctypes.POINTER(ctypes.c_uint32), [ctypes.c_void_p, ctypes.c_int]),
            "zv_free_buffer": (None, [ctypes.c_void_p]),
            "zv_png": (ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_int] + out_bytes),
            "zv_dds": (ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                         ctypes.POINTER(Source), ctypes.c_int] + out_bytes),
            "zv_save_file": (ctypes.c_int, [ctypes.c_char_p, ctypes.c_void_p, ctypes.c_size_t]),
        })
        self.lib = lib

    @staticmethod
    def _signatures(lib, table):
        for name, (restype, argtypes) in table.items():
            function = getattr(lib, name)
            function.restype = restype
            function.argtypes = argtypes

    def message(self, error):
        return self.lib.zv_error_message(error).decode()

    def load(self, path, side):
        error = ctypes.c_int(ZV_ERROR_NONE)
        texture = self.lib.zv_load_file_at(os.fsencode(path), side, ctypes.byref(error))
        if not texture:
            raise ZirvaneError(self.message(error.value))
        return texture

    def layer(self, texture, index):
        """The layer's side x side pixels 0x00RRGGBB, row 0 first, as a list."""
        side = self.lib.zv_side(texture)
        pixels = self.lib.zv_layer(texture, index)
        return pixels[:side * side]

    def output(self, function, *arguments):
        """The bytes a zv_ output function makes, copied out of its buffer."""
        size, error = ctypes.c_size_t(0), ctypes.c_int(ZV_ERROR_NONE)
        buffer = function(*arguments, ctypes.byref(size), ctypes.byref(error))
        if not buffer:
            raise ZirvaneError(self.message(error.value))
        try:
            return ctypes.string_at(buffer, size.value)
        finally:
            self.lib.zv_free_buffer(buffer)

    def save(self, path, data):
        error = self.lib.zv_save_file(os.fsencode(path), data, len(data))
        if error != ZV_ERROR_NONE:
            raise ZirvaneError(self.message(error))


def library_path(given):
    return (given or os.environ.get("ZIRVANE_LIBRARY") or ctypes.util.find_library("zirvane")
            or "libzirvane.so.2")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--library", help="libzirvane.so to load")
    parser.add_argument("--size", type=int, default=1024, help="pixels a side (default 1024)")
    parser.add_argument("texture")
    parser.add_argument("png", nargs="?")
    parser.add_argument("dds", nargs="?")
    arguments = parser.parse_args()

    zirvane = Zirvane(library_path(arguments.library))
    try:
        texture = zirvane.load(arguments.texture, arguments.size)
    except ZirvaneError as error:
        print(f"{arguments.texture}: {error}", file=sys.stderr)
        return 1
    try:
        for index in range(ZV_LAYERS):
            pixels = zirvane.layer(texture, index)
            red = sum((p >> 16) & 0xFF for p in pixels) // len(pixels)
            green = sum((p >> 8) & 0xFF for p in pixels) // len(pixels)
            blue = sum(p & 0xFF for p in pixels) // len(pixels)
            print(f"layer {index}: {len(pixels)} pixels, first #{pixels[0]:06X}, "
                  f"mean #{red:02X}{green:02X}{blue:02X}")
        outputs = []
        if arguments.png:
            outputs.append((arguments.png, (zirvane.lib.zv_png, texture, 0)))
        if arguments.dds:
            alpha = Source(1, ZV_CHANNEL_LUMA)
            outputs.append((arguments.dds, (zirvane.lib.zv_dds, texture, 0, ZV_DDS_BC3, 0,
                                            ctypes.byref(alpha), ZV_CHANNEL_RED)))
        for path, call in outputs:
            try:
                zirvane.save(path, zirvane.output(*call))
            except ZirvaneError as error:
                print(f"{path}: {error}", file=sys.stderr)
                return 1
    finally:
        zirvane.lib.zv_free(texture)
    return 0


if __name__ == "__main__":
    sys.exit(main())
