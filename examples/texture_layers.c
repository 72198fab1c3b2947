/* texture_layers.cpp through the C interface: loads a texture file, prints
 * each layer's first pixel and mean colour, and writes layer 0 as a PNG image
 * and as a DDS file (BC3 with its mip chain, alpha from layer 1's luma).
 *
 *   texture_layers_c TEXTURE.pxw [LAYER0.png [LAYER0.dds]]
 */
#include <zirvane/zirvane_c.h>

#include <inttypes.h>
#include <stdio.h>

/* Writes the bytes an output made, or says why there are none. */
static int write_output(const char* path, uint8_t* bytes, size_t size, zv_error made)
{
    const zv_error saved = bytes ? zv_save_file(path, bytes, size) : made;
    zv_free_buffer(bytes);
    if (saved != ZV_ERROR_NONE)
        fprintf(stderr, "%s: %s\n", path, zv_error_message(saved));
    return saved == ZV_ERROR_NONE;
}

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        fprintf(stderr, "usage: texture_layers_c TEXTURE.pxw [LAYER0.png [LAYER0.dds]]\n");
        return 2;
    }
    zv_error error;
    zv_texture* texture = zv_load_file(argv[1], &error);
    if (!texture) {
        fprintf(stderr, "%s: %s\n", argv[1], zv_error_message(error));
        return 1;
    }
    for (int layer = 0; layer < ZV_LAYERS; ++layer) {
        const uint32_t* pixels = zv_layer(texture, layer);
        uint64_t red = 0, green = 0, blue = 0;
        for (int i = 0; i < ZV_PIXELS_PER_LAYER; ++i) {
            red += (pixels[i] >> 16) & 0xFF;
            green += (pixels[i] >> 8) & 0xFF;
            blue += pixels[i] & 0xFF;
        }
        printf("layer %d: %d pixels, first #%06" PRIX32 ", mean #%02X%02X%02X\n", layer, ZV_PIXELS_PER_LAYER,
               pixels[0], (unsigned)(red / ZV_PIXELS_PER_LAYER), (unsigned)(green / ZV_PIXELS_PER_LAYER),
               (unsigned)(blue / ZV_PIXELS_PER_LAYER));
    }
    int ok = 1;
    size_t size;
    if (ok && argc >= 3) {
        uint8_t* png = zv_png(texture, 0, &size, &error);
        ok = write_output(argv[2], png, size, error);
    }
    if (ok && argc >= 4) {
        const zv_source alpha = {1, ZV_CHANNEL_LUMA};
        uint8_t* dds = zv_dds(texture, 0, ZV_DDS_BC3, 0, &alpha, ZV_CHANNEL_RED, &size, &error);
        ok = write_output(argv[3], dds, size, error);
    }
    zv_free(texture);
    return ok ? 0 : 1;
}
