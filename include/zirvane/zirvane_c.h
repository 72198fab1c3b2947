/* Zirvane's C interface: rebuilds procedural textures from their texture files
 * (.pxw) at run time and makes the images a game loads. Valid C99; scripting
 * languages call it through their foreign-function interfaces (Python's
 * ctypes, for one: examples/texture_outputs.py).
 *
 *   #include <zirvane/zirvane_c.h>
 *
 *   zv_error error;
 *   zv_texture* texture = zv_load_file("brick.pxw", &error);
 *   if (!texture)
 *       fprintf(stderr, "%s\n", zv_error_message(error));
 *   const uint32_t* pixels = zv_layer(texture, 0);  // 0x00RRGGBB, row 0 first
 *   size_t size;
 *   uint8_t* dds = zv_dds(texture, 0, ZV_DDS_BC1, 0, NULL, ZV_CHANNEL_RED, &size, &error);
 *   ...
 *   zv_free_buffer(dds);
 *   zv_free(texture);
 *
 * Every function takes a null texture and null out-parameters: a null texture
 * gives ZV_ERROR_BAD_ARGUMENT. A function that makes bytes returns a buffer
 * the library owns, freed by zv_free_buffer, and sets *size to its length; on
 * failure it returns NULL and sets *size to 0. *error, where a function takes
 * one, is set to ZV_ERROR_NONE or the cause. The library is thread-safe:
 * textures may be loaded on several threads at once, and a texture, never
 * changed once loaded, may be read from any number of threads.
 *
 * Link with -lzirvane (pkg-config zirvane; pkg-config --static zirvane for
 * the static library) or the CMake targets Zirvane::zirvane_shared and
 * Zirvane::zirvane_static.
 */
#ifndef ZIRVANE_C_H
#define ZIRVANE_C_H

#include <stddef.h>
#include <stdint.h>

#include <zirvane/api.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A texture: four layers of 256 x 256 pixels, or of a larger side asked for
 * when it was loaded (zv_side). */
typedef struct zv_texture zv_texture;

/* The default side, at which a texture is exactly what the Zirvane window shows. */
#define ZV_WIDTH 256
#define ZV_HEIGHT 256
#define ZV_LAYERS 4
#define ZV_PIXELS_PER_LAYER 65536

/* One value of every pixel of a layer; luma is (77 R + 150 G + 29 B) >> 8. */
typedef enum zv_channel ZIRVANE_INT_ENUM {
    ZV_CHANNEL_RED = 0,
    ZV_CHANNEL_GREEN = 1,
    ZV_CHANNEL_BLUE = 2,
    ZV_CHANNEL_LUMA = 3
} zv_channel;

/* A channel of one layer (0-3). */
typedef struct zv_source {
    int layer;
    zv_channel channel;
} zv_source;

/* An image whose red, green, blue and alpha each come from a layer's channel;
 * alpha is 255 when has_alpha is 0. */
typedef struct zv_pack_spec {
    zv_source red, green, blue, alpha;
    int has_alpha;
} zv_pack_spec;

/* DDS files always hold the whole mip chain, each level filtered with wrapping
 * so that it tiles. */
typedef enum zv_dds_format ZIRVANE_INT_ENUM {
    ZV_DDS_BC1 = 0,   /* red, green, blue */
    ZV_DDS_BC3 = 1,   /* red, green, blue and alpha */
    ZV_DDS_BC4 = 2,   /* one channel */
    ZV_DDS_BC5 = 3,   /* red and green: a normal map's X and Y */
    ZV_DDS_RGBA8 = 4  /* uncompressed red, green, blue and alpha bytes */
} zv_dds_format;

typedef enum zv_normal_map_format ZIRVANE_INT_ENUM {
    ZV_NORMAL_MAP_PNG8 = 0,   /* 8-bit RGB PNG */
    ZV_NORMAL_MAP_PNG16 = 1,  /* 16-bit RGB PNG */
    ZV_NORMAL_MAP_BC5 = 2     /* DDS BC5 with its mip chain */
} zv_normal_map_format;

/* The library's version, "MAJOR.MINOR.PATCH": the shared library's own, which
 * may be newer than ZIRVANE_VERSION_STRING of the header a program was built with. */
ZIRVANE_API const char* zv_version(void);

/* One sentence for each code; never NULL. */
ZIRVANE_API const char* zv_error_message(zv_error error);

/* Loads the texture file at `path`, or the whole file held in `size` bytes at
 * `data` (only read, and free to go once the call returns). NULL when it does
 * not load: *error tells why. */
ZIRVANE_API zv_texture* zv_load_file(const char* path, zv_error* error);
ZIRVANE_API zv_texture* zv_load_bytes(const void* data, size_t size, zv_error* error);
/* The same at side `side`: 256 (as above), 512, 1024, 2048 or 4096 pixels, the
 * same texture with finer pixels (a 4096 texture holds 256 MiB of layers).
 * Any other side gives NULL and ZV_ERROR_BAD_ARGUMENT. */
ZIRVANE_API zv_texture* zv_load_file_at(const char* path, int side, zv_error* error);
ZIRVANE_API zv_texture* zv_load_bytes_at(const void* data, size_t size, int side, zv_error* error);
ZIRVANE_API void zv_free(zv_texture* texture);

/* The side of the texture's layers; 0 for a null texture. */
ZIRVANE_API int zv_side(const zv_texture* texture);

/* Layer 0-3: side x side pixels 0x00RRGGBB (65,536 at 256), row-major with
 * row 0 at the top, valid until zv_free. NULL for a null texture or a layer
 * out of range. */
ZIRVANE_API const uint32_t* zv_layer(const zv_texture* texture, int layer);

ZIRVANE_API void zv_free_buffer(uint8_t* buffer);

/* Every image below is side x side pixels. */

/* The layer as 4 x side x side bytes (262,144 at 256), red, green, blue and
 * 255 for each pixel. */
ZIRVANE_API uint8_t* zv_rgba8(const zv_texture* texture, int layer, size_t* size, zv_error* error);
/* An uncompressed 24-bit Targa, an 8-bit RGB PNG and an 8-bit greyscale PNG of
 * one channel of the layer. */
ZIRVANE_API uint8_t* zv_targa(const zv_texture* texture, int layer, size_t* size, zv_error* error);
ZIRVANE_API uint8_t* zv_png(const zv_texture* texture, int layer, size_t* size, zv_error* error);
ZIRVANE_API uint8_t* zv_png_grey(const zv_texture* texture, int layer, zv_channel channel, size_t* size,
                                 zv_error* error);
/* A DDS file of the layer. `srgb` (non-zero) marks BC1, BC3 and RGBA8 as sRGB
 * and filters their mips in linear light (BC4 and BC5 refuse it); `alpha`
 * (BC3 and RGBA8 only; NULL: 255) is where alpha comes from; `channel` is
 * what BC4 holds. */
ZIRVANE_API uint8_t* zv_dds(const zv_texture* texture, int layer, zv_dds_format format, int srgb,
                            const zv_source* alpha, zv_channel channel, size_t* size, zv_error* error);
/* The normal map of a layer's channel read as heights; `strength` (0-10,000)
 * is the height in pixels of a rise from 0 to 255, `directx` (non-zero)
 * points green down the image instead of up. */
ZIRVANE_API uint8_t* zv_normal_map(const zv_texture* texture, int layer, zv_channel height, double strength,
                                   int directx, zv_normal_map_format format, size_t* size, zv_error* error);

/* A packed image as 4 x side x side bytes, red, green, blue and alpha for each pixel,
 * and as a PNG (RGBA with alpha, else RGB), a Targa (32 bits with alpha, else
 * 24) and a DDS (BC4 holds red, BC5 red and green; alpha needs BC3 or RGBA8). */
ZIRVANE_API uint8_t* zv_pack(const zv_texture* texture, const zv_pack_spec* request, size_t* size, zv_error* error);
ZIRVANE_API uint8_t* zv_pack_png(const zv_texture* texture, const zv_pack_spec* request, size_t* size,
                                 zv_error* error);
ZIRVANE_API uint8_t* zv_pack_targa(const zv_texture* texture, const zv_pack_spec* request, size_t* size,
                                   zv_error* error);
ZIRVANE_API uint8_t* zv_pack_dds(const zv_texture* texture, const zv_pack_spec* request, zv_dds_format format,
                                 int srgb, size_t* size, zv_error* error);

/* Reads "L.C", a layer digit 0-3, a dot and R, G, B or luma in either case
 * ("1.R", "3.luma"), into *source; ZV_ERROR_BAD_ARGUMENT for any other text. */
ZIRVANE_API zv_error zv_parse_source(const char* text, zv_source* source);

/* Writes `size` bytes to the file at `path` through a temporary file that
 * replaces it only once every byte is written. */
ZIRVANE_API zv_error zv_save_file(const char* path, const void* data, size_t size);

/* How many threads beside the calling one the library may use, for the whole
 * process, as zirvane::SetWorkerThreads: at most n (0: every texture loads on
 * the thread that asks for it alone); a negative n restores the default, one
 * for each core the process may use less the calling one, at most 7. The
 * pixels are the same whatever the number. */
ZIRVANE_API void zv_set_worker_threads(int n);

#ifdef __cplusplus
}
#endif

#endif
