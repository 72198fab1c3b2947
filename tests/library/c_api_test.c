/* The C interface from a program written in C99: every function with a null
 * texture and null out-parameters, the error code of every cause, arguments
 * out of range, and outputs checked against the layers' own pixels (the PNGs
 * read back with libpng).
 *
 *   c_api_test TEXTURE.pxw SCRATCH_FOLDER
 */
#define _XOPEN_SOURCE 700

#include <zirvane/zirvane_c.h>

#include <ftw.h>
#include <math.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

static int failures = 0;

#define CHECK(condition) check((condition), #condition, __FILE__, __LINE__, "")
#define CHECK_CASE(condition, name) check((condition), #condition, __FILE__, __LINE__, (name))

static void check(int holds, const char* condition, const char* file, int line, const char* name)
{
    if (!holds) {
        fprintf(stderr, "%s:%d: %s%s%s\n", file, line, name, *name ? ": " : "", condition);
        ++failures;
    }
}

static char scratch[4096];

static const char* scratch_path(const char* name)
{
    static char path[4200];
    snprintf(path, sizeof path, "%s/%s", scratch, name);
    return path;
}

static void write_bytes(const char* path, const void* data, size_t size)
{
    FILE* file = fopen(path, "wb");
    CHECK(file != NULL);
    if (file) {
        CHECK(fwrite(data, 1, size, file) == size);
        fclose(file);
    }
}

/* The code a load gives, with and without an error out-parameter. */
static zv_error load_code(zv_texture* texture, zv_error error)
{
    zv_free(texture);
    return error;
}

/* Loads a file as a user who is not its owner: as root, whom no permission
 * bits stop, in a child that takes the unprivileged user's id. */
static zv_error load_as_another_user(const char* path)
{
    zv_error error = ZV_ERROR_NONE;
    pid_t child;
    int status = 0;
    if (geteuid() != 0)
        return load_code(zv_load_file(path, &error), error);
    child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(99);
        zv_free(zv_load_file(path, &error));
        _exit((int)error);
    }
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? (zv_error)WEXITSTATUS(status) : (zv_error)99;
}

static void test_version_and_messages(void)
{
    char version[32];
    int code, other;
    snprintf(version, sizeof version, "%d.%d.%d", ZIRVANE_VERSION_MAJOR, ZIRVANE_VERSION_MINOR,
             ZIRVANE_VERSION_PATCH);
    CHECK(strcmp(zv_version(), ZIRVANE_VERSION_STRING) == 0);
    CHECK(strcmp(zv_version(), version) == 0);
    for (code = ZV_ERROR_NONE; code <= ZV_ERROR_OUT_OF_MEMORY; ++code) {
        CHECK(zv_error_message((zv_error)code) != NULL && zv_error_message((zv_error)code)[0] != '\0');
        for (other = ZV_ERROR_NONE; other < code; ++other)
            CHECK(strcmp(zv_error_message((zv_error)code), zv_error_message((zv_error)other)) != 0);
    }
    CHECK(strcmp(zv_error_message((zv_error)11), "Unknown error code") == 0);
    CHECK(strcmp(zv_error_message((zv_error)-1), "Unknown error code") == 0);
    CHECK(strcmp(zv_error_message(ZV_ERROR_NOT_A_TEXTURE), "File is not an PXW!") == 0);
}

static void test_load_errors(void)
{
    static const unsigned char not_pxw[] = {'P', 'X', 'Q', 1}, no_filters[] = {'P', 'X', 'W', 0},
                               cut[] = {'P', 'X', 'W', 1, 1};
    static unsigned char too_long[65541];
    const char* locked = scratch_path("locked.pxw");
    char inside[4300];
    struct {
        const char* name;
        const void* data;
        size_t size;
        zv_error code;
    } bytes_cases[] = {
        {"not a texture", not_pxw, sizeof not_pxw, ZV_ERROR_NOT_A_TEXTURE},
        {"no bytes", NULL, 0, ZV_ERROR_NOT_A_TEXTURE},
        {"null with a size", NULL, 5, ZV_ERROR_BAD_ARGUMENT},
        {"no filters", no_filters, sizeof no_filters, ZV_ERROR_NO_FILTERS},
        {"cut short", cut, sizeof cut, ZV_ERROR_DAMAGED},
        {"too long", too_long, sizeof too_long, ZV_ERROR_TOO_LONG},
    };
    struct {
        const char* name;
        const char* path;
        zv_error code;
    } file_cases[] = {
        {"no path", NULL, ZV_ERROR_BAD_ARGUMENT},
        {"no such file", NULL, ZV_ERROR_NO_SUCH_FILE},
        {"below a file", inside, ZV_ERROR_NO_SUCH_FILE},
        {"a folder", scratch, ZV_ERROR_NOT_A_FILE},
        {"a fifo", NULL, ZV_ERROR_NOT_A_FILE},
        {"a device", "/dev/null", ZV_ERROR_NOT_A_FILE},
        {"not a texture", NULL, ZV_ERROR_NOT_A_TEXTURE},
        {"no filters", NULL, ZV_ERROR_NO_FILTERS},
        {"cut short", NULL, ZV_ERROR_DAMAGED},
        {"too long", NULL, ZV_ERROR_TOO_LONG},
    };
    size_t i;
    static char paths[6][4200];

    memcpy(too_long, no_filters, sizeof no_filters);
    strcpy(paths[0], scratch_path("missing.pxw"));
    strcpy(paths[1], scratch_path("fifo.pxw"));
    CHECK(mkfifo(paths[1], 0644) == 0);
    strcpy(paths[2], scratch_path("not.pxw"));
    write_bytes(paths[2], not_pxw, sizeof not_pxw);
    strcpy(paths[3], scratch_path("empty.pxw"));
    write_bytes(paths[3], no_filters, sizeof no_filters);
    strcpy(paths[4], scratch_path("cut.pxw"));
    write_bytes(paths[4], cut, sizeof cut);
    strcpy(paths[5], scratch_path("long.pxw"));
    write_bytes(paths[5], too_long, sizeof too_long);
    snprintf(inside, sizeof inside, "%s/inside.pxw", paths[2]);
    file_cases[1].path = paths[0];
    file_cases[4].path = paths[1];
    file_cases[6].path = paths[2];
    file_cases[7].path = paths[3];
    file_cases[8].path = paths[4];
    file_cases[9].path = paths[5];

    for (i = 0; i < sizeof bytes_cases / sizeof bytes_cases[0]; ++i) {
        zv_error error = ZV_ERROR_NONE;
        zv_texture* texture = zv_load_bytes(bytes_cases[i].data, bytes_cases[i].size, &error);
        CHECK_CASE(texture == NULL, bytes_cases[i].name);
        CHECK_CASE(error == bytes_cases[i].code, bytes_cases[i].name);
        CHECK_CASE(zv_load_bytes(bytes_cases[i].data, bytes_cases[i].size, NULL) == NULL, bytes_cases[i].name);
    }
    for (i = 0; i < sizeof file_cases / sizeof file_cases[0]; ++i) {
        zv_error error = ZV_ERROR_NONE;
        zv_texture* texture = zv_load_file(file_cases[i].path, &error);
        CHECK_CASE(texture == NULL, file_cases[i].name);
        CHECK_CASE(error == file_cases[i].code, file_cases[i].name);
        CHECK_CASE(zv_load_file(file_cases[i].path, NULL) == NULL, file_cases[i].name);
    }

    /* A texture's bytes that another user may read load; locked away, they give the reason. */
    {
        FILE* good;
        unsigned char texture[70000];
        size_t size = 0;
        good = fopen(scratch_path("good.pxw"), "rb");
        if (good) {
            size = fread(texture, 1, sizeof texture, good);
            fclose(good);
        }
        write_bytes(locked, texture, size);
        chmod(locked, 0644);
        CHECK(load_as_another_user(locked) == ZV_ERROR_NONE);
        chmod(locked, 0);
        CHECK(load_as_another_user(locked) == ZV_ERROR_PERMISSION_DENIED);
    }
}

/* Every function with no texture, and with null out-parameters. */
static void test_null_texture(void)
{
    const zv_source alpha = {1, ZV_CHANNEL_RED};
    const zv_pack_spec packing = {{0, ZV_CHANNEL_RED}, {0, ZV_CHANNEL_GREEN}, {0, ZV_CHANNEL_BLUE}, {0, ZV_CHANNEL_RED}, 0};
    size_t size = 7;
    zv_error error = ZV_ERROR_NONE;
    int pass;
    CHECK(zv_layer(NULL, 0) == NULL);
    zv_free(NULL);
    zv_free_buffer(NULL);
    for (pass = 0; pass < 2; ++pass) {
        size_t* sizes = pass == 0 ? &size : NULL;
        zv_error* errors = pass == 0 ? &error : NULL;
        uint8_t* made[11];
        int k;
        made[0] = zv_rgba8(NULL, 0, sizes, errors);
        made[1] = zv_targa(NULL, 0, sizes, errors);
        made[2] = zv_png(NULL, 0, sizes, errors);
        made[3] = zv_png_grey(NULL, 0, ZV_CHANNEL_LUMA, sizes, errors);
        made[4] = zv_dds(NULL, 0, ZV_DDS_BC3, 0, &alpha, ZV_CHANNEL_RED, sizes, errors);
        made[5] = zv_normal_map(NULL, 0, ZV_CHANNEL_LUMA, 4, 0, ZV_NORMAL_MAP_PNG8, sizes, errors);
        made[6] = zv_pack(NULL, &packing, sizes, errors);
        made[7] = zv_pack_png(NULL, &packing, sizes, errors);
        made[8] = zv_pack_targa(NULL, &packing, sizes, errors);
        made[9] = zv_pack_dds(NULL, &packing, ZV_DDS_BC1, 0, sizes, errors);
        made[10] = zv_pack_dds(NULL, NULL, ZV_DDS_BC1, 0, sizes, errors);
        for (k = 0; k < 11; ++k)
            CHECK(made[k] == NULL);
        if (pass == 0) {
            CHECK(size == 0);
            CHECK(error == ZV_ERROR_BAD_ARGUMENT);
        }
    }
}

/* The bytes an output made, checked for their code and size, for the caller to free. */
static uint8_t* made_ok(uint8_t* bytes, size_t size, zv_error error, size_t expected_size, const char* name)
{
    CHECK_CASE(bytes != NULL, name);
    CHECK_CASE(error == ZV_ERROR_NONE, name);
    if (expected_size)
        CHECK_CASE(size == expected_size, name);
    return bytes;
}

static int channel_of(uint32_t pixel, int channel)
{
    const int r = (int)(pixel >> 16) & 255, g = (int)(pixel >> 8) & 255, b = (int)pixel & 255;
    switch (channel) {
    case ZV_CHANNEL_RED: return r;
    case ZV_CHANNEL_GREEN: return g;
    case ZV_CHANNEL_BLUE: return b;
    default: return (77 * r + 150 * g + 29 * b) >> 8;
    }
}

/* Reads a PNG back with libpng as one or four bytes a pixel. */
static int decode_png(const uint8_t* bytes, size_t size, png_uint_32 format, uint8_t* pixels)
{
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size))
        return 0;
    image.format = format;
    if (image.width != ZV_WIDTH || image.height != ZV_HEIGHT)
        return 0;
    return png_image_finish_read(&image, NULL, pixels, 0, NULL);
}

static void test_outputs(const zv_texture* texture)
{
    static uint8_t decoded[ZV_PIXELS_PER_LAYER * 4];
    const uint32_t* layers[ZV_LAYERS];
    const zv_pack_spec packing = {{1, ZV_CHANNEL_LUMA}, {2, ZV_CHANNEL_GREEN}, {0, ZV_CHANNEL_BLUE}, {3, ZV_CHANNEL_RED}, 1};
    const zv_source alpha = {2, ZV_CHANNEL_LUMA};
    size_t size = 0;
    zv_error error = ZV_ERROR_BAD_ARGUMENT;
    uint8_t* bytes;
    int i, layer, mismatches;

    for (layer = 0; layer < ZV_LAYERS; ++layer) {
        layers[layer] = zv_layer(texture, layer);
        CHECK(layers[layer] != NULL);
    }
    CHECK(zv_layer(texture, -1) == NULL && zv_layer(texture, 4) == NULL);

    bytes = zv_rgba8(texture, 2, &size, &error);
    made_ok(bytes, size, error, ZV_PIXELS_PER_LAYER * 4, "rgba8");
    for (i = 0, mismatches = 0; bytes && i < ZV_PIXELS_PER_LAYER; ++i)
        mismatches += bytes[4 * i] != channel_of(layers[2][i], ZV_CHANNEL_RED) ||
                      bytes[4 * i + 1] != channel_of(layers[2][i], ZV_CHANNEL_GREEN) ||
                      bytes[4 * i + 2] != channel_of(layers[2][i], ZV_CHANNEL_BLUE) || bytes[4 * i + 3] != 255;
    CHECK(mismatches == 0);
    zv_free_buffer(bytes);

    /* Targa rows run bottom-up, blue first. */
    bytes = zv_targa(texture, 1, &size, &error);
    made_ok(bytes, size, error, 18 + ZV_PIXELS_PER_LAYER * 3, "targa");
    for (i = 0, mismatches = 0; bytes && i < ZV_PIXELS_PER_LAYER; ++i) {
        const uint8_t* p = bytes + 18 + 3 * ((ZV_HEIGHT - 1 - i / ZV_WIDTH) * ZV_WIDTH + i % ZV_WIDTH);
        mismatches += p[0] != channel_of(layers[1][i], ZV_CHANNEL_BLUE) ||
                      p[2] != channel_of(layers[1][i], ZV_CHANNEL_RED);
    }
    CHECK(mismatches == 0);
    zv_free_buffer(bytes);

    bytes = zv_png(texture, 3, &size, &error);
    made_ok(bytes, size, error, 0, "png");
    CHECK(bytes && decode_png(bytes, size, PNG_FORMAT_RGB, decoded));
    for (i = 0, mismatches = 0; i < ZV_PIXELS_PER_LAYER; ++i)
        mismatches += decoded[3 * i] != channel_of(layers[3][i], ZV_CHANNEL_RED) ||
                      decoded[3 * i + 1] != channel_of(layers[3][i], ZV_CHANNEL_GREEN) ||
                      decoded[3 * i + 2] != channel_of(layers[3][i], ZV_CHANNEL_BLUE);
    CHECK(mismatches == 0);
    zv_free_buffer(bytes);

    bytes = zv_png_grey(texture, 0, ZV_CHANNEL_LUMA, &size, &error);
    made_ok(bytes, size, error, 0, "grey png");
    CHECK(bytes && decode_png(bytes, size, PNG_FORMAT_GRAY, decoded));
    for (i = 0, mismatches = 0; i < ZV_PIXELS_PER_LAYER; ++i)
        mismatches += decoded[i] != channel_of(layers[0][i], ZV_CHANNEL_LUMA);
    CHECK(mismatches == 0);
    zv_free_buffer(bytes);

    bytes = zv_pack(texture, &packing, &size, &error);
    made_ok(bytes, size, error, ZV_PIXELS_PER_LAYER * 4, "pack");
    for (i = 0, mismatches = 0; bytes && i < ZV_PIXELS_PER_LAYER; ++i)
        mismatches += bytes[4 * i] != channel_of(layers[1][i], ZV_CHANNEL_LUMA) ||
                      bytes[4 * i + 1] != channel_of(layers[2][i], ZV_CHANNEL_GREEN) ||
                      bytes[4 * i + 2] != channel_of(layers[0][i], ZV_CHANNEL_BLUE) ||
                      bytes[4 * i + 3] != channel_of(layers[3][i], ZV_CHANNEL_RED);
    CHECK(mismatches == 0);
    zv_free_buffer(bytes);

    bytes = zv_pack_png(texture, &packing, &size, &error);
    made_ok(bytes, size, error, 0, "packed png");
    CHECK(bytes && decode_png(bytes, size, PNG_FORMAT_RGBA, decoded));
    for (i = 0, mismatches = 0; i < ZV_PIXELS_PER_LAYER; ++i)
        mismatches += decoded[4 * i] != channel_of(layers[1][i], ZV_CHANNEL_LUMA) ||
                      decoded[4 * i + 3] != channel_of(layers[3][i], ZV_CHANNEL_RED);
    CHECK(mismatches == 0);
    zv_free_buffer(bytes);

    /* An uncompressed DDS: the 128-byte header, then the top level as it stands. */
    bytes = zv_dds(texture, 1, ZV_DDS_RGBA8, 0, &alpha, ZV_CHANNEL_RED, &size, &error);
    made_ok(bytes, size, error, 0, "rgba8 dds");
    CHECK(bytes && size > 128 + ZV_PIXELS_PER_LAYER * 4 && memcmp(bytes, "DDS ", 4) == 0);
    for (i = 0, mismatches = 0; bytes && i < ZV_PIXELS_PER_LAYER; ++i)
        mismatches += bytes[128 + 4 * i] != channel_of(layers[1][i], ZV_CHANNEL_RED) ||
                      bytes[128 + 4 * i + 3] != channel_of(layers[2][i], ZV_CHANNEL_LUMA);
    CHECK(mismatches == 0);
    zv_free_buffer(bytes);

    /* Normal maps, the packed Targa and block-compressed DDS are there; their bytes are the C++ API's. */
    bytes = zv_normal_map(texture, 0, ZV_CHANNEL_GREEN, 8, 1, ZV_NORMAL_MAP_PNG16, &size, &error);
    zv_free_buffer(made_ok(bytes, size, error, 0, "normal map"));
    bytes = zv_pack_targa(texture, &packing, &size, &error);
    zv_free_buffer(made_ok(bytes, size, error, 18 + ZV_PIXELS_PER_LAYER * 4, "packed targa"));
    bytes = zv_pack_dds(texture, &packing, ZV_DDS_BC3, 1, &size, &error);
    zv_free_buffer(made_ok(bytes, size, error, 0, "packed dds"));
    bytes = zv_dds(texture, 0, ZV_DDS_BC4, 0, NULL, ZV_CHANNEL_LUMA, &size, &error);
    zv_free_buffer(made_ok(bytes, size, error, 0, "bc4"));
}

static void test_arguments_out_of_range(const zv_texture* texture)
{
    const zv_source bad_layer = {4, ZV_CHANNEL_RED}, bad_channel = {0, (zv_channel)7}, good = {1, ZV_CHANNEL_RED};
    const zv_pack_spec good_spec = {{0, ZV_CHANNEL_RED}, {1, ZV_CHANNEL_GREEN}, {2, ZV_CHANNEL_BLUE}, good, 1};
    zv_pack_spec specs[4];
    uint8_t* made[27];
    size_t k, count = 0;
    size_t size = 5;
    zv_error error = ZV_ERROR_NONE;
    for (k = 0; k < 4; ++k)
        specs[k] = good_spec;
    specs[0].red = bad_layer;
    specs[1].green = bad_channel;
    specs[2].blue.layer = -1;
    specs[3].alpha = bad_layer;

    made[count++] = zv_rgba8(texture, 4, &size, &error);
    made[count++] = zv_rgba8(texture, -1, &size, &error);
    made[count++] = zv_targa(texture, 4, &size, &error);
    made[count++] = zv_png(texture, -1, &size, &error);
    made[count++] = zv_png_grey(texture, 0, (zv_channel)4, &size, &error);
    made[count++] = zv_png_grey(texture, 0, (zv_channel)-1, &size, &error);
    made[count++] = zv_dds(texture, 4, ZV_DDS_BC1, 0, NULL, ZV_CHANNEL_RED, &size, &error);
    made[count++] = zv_dds(texture, 0, (zv_dds_format)5, 0, NULL, ZV_CHANNEL_RED, &size, &error);
    made[count++] = zv_dds(texture, 0, ZV_DDS_BC4, 1, NULL, ZV_CHANNEL_RED, &size, &error);
    made[count++] = zv_dds(texture, 0, ZV_DDS_BC5, 1, NULL, ZV_CHANNEL_RED, &size, &error);
    made[count++] = zv_dds(texture, 0, ZV_DDS_BC1, 0, &good, ZV_CHANNEL_RED, &size, &error);
    made[count++] = zv_dds(texture, 0, ZV_DDS_BC3, 0, &bad_layer, ZV_CHANNEL_RED, &size, &error);
    made[count++] = zv_dds(texture, 0, ZV_DDS_RGBA8, 0, &bad_channel, ZV_CHANNEL_RED, &size, &error);
    made[count++] = zv_dds(texture, 0, ZV_DDS_BC4, 0, NULL, (zv_channel)9, &size, &error);
    made[count++] = zv_normal_map(texture, 4, ZV_CHANNEL_LUMA, 4, 0, ZV_NORMAL_MAP_PNG8, &size, &error);
    made[count++] = zv_normal_map(texture, 0, (zv_channel)4, 4, 0, ZV_NORMAL_MAP_PNG8, &size, &error);
    made[count++] = zv_normal_map(texture, 0, ZV_CHANNEL_LUMA, -0.5, 0, ZV_NORMAL_MAP_PNG8, &size, &error);
    made[count++] = zv_normal_map(texture, 0, ZV_CHANNEL_LUMA, 10001, 0, ZV_NORMAL_MAP_PNG16, &size, &error);
    made[count++] = zv_normal_map(texture, 0, ZV_CHANNEL_LUMA, NAN, 0, ZV_NORMAL_MAP_BC5, &size, &error);
    made[count++] = zv_normal_map(texture, 0, ZV_CHANNEL_LUMA, 4, 0, (zv_normal_map_format)3, &size, &error);
    made[count++] = zv_pack(texture, NULL, &size, &error);
    for (k = 0; k < 4; ++k)
        made[count++] = zv_pack(texture, &specs[k], &size, &error);
    made[count++] = zv_pack_dds(texture, &good_spec, ZV_DDS_BC5, 0, &size, &error);
    made[count++] = zv_pack_dds(texture, &good_spec, (zv_dds_format)-1, 0, &size, &error);
    for (k = 0; k < count; ++k) {
        char name[32];
        snprintf(name, sizeof name, "case %u", (unsigned)k);
        CHECK_CASE(made[k] == NULL, name);
    }
    CHECK(count == sizeof made / sizeof made[0]);
    CHECK(size == 0 && error == ZV_ERROR_BAD_ARGUMENT);
    /* One at a time, each sets the code: the last call above was the last refusal. */
    CHECK(zv_pack_png(texture, &specs[0], NULL, &error) == NULL && error == ZV_ERROR_BAD_ARGUMENT);
    CHECK(zv_pack_targa(texture, &specs[1], NULL, &error) == NULL && error == ZV_ERROR_BAD_ARGUMENT);
}

static void test_sources_and_saving(void)
{
    static const uint8_t bytes[] = {1, 2, 3, 4};
    struct {
        const char* text;
        zv_error code;
        int layer;
        zv_channel channel;
    } cases[] = {
        {"0.R", ZV_ERROR_NONE, 0, ZV_CHANNEL_RED},     {"1.g", ZV_ERROR_NONE, 1, ZV_CHANNEL_GREEN},
        {"2.B", ZV_ERROR_NONE, 2, ZV_CHANNEL_BLUE},    {"3.Luma", ZV_ERROR_NONE, 3, ZV_CHANNEL_LUMA},
        {"4.R", ZV_ERROR_BAD_ARGUMENT, 0, ZV_CHANNEL_RED}, {"1R", ZV_ERROR_BAD_ARGUMENT, 0, ZV_CHANNEL_RED},
        {"", ZV_ERROR_BAD_ARGUMENT, 0, ZV_CHANNEL_RED}, {NULL, ZV_ERROR_BAD_ARGUMENT, 0, ZV_CHANNEL_RED},
    };
    size_t i;
    FILE* file;
    uint8_t back[8];
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        zv_source source = {-1, ZV_CHANNEL_RED};
        const char* name = cases[i].text ? cases[i].text : "NULL";
        CHECK_CASE(zv_parse_source(cases[i].text, &source) == cases[i].code, name);
        if (cases[i].code == ZV_ERROR_NONE)
            CHECK_CASE(source.layer == cases[i].layer && source.channel == cases[i].channel, name);
        CHECK_CASE(zv_parse_source(cases[i].text, NULL) == cases[i].code, name);
    }

    CHECK(zv_save_file(scratch_path("saved.bin"), bytes, sizeof bytes) == ZV_ERROR_NONE);
    file = fopen(scratch_path("saved.bin"), "rb");
    CHECK(file && fread(back, 1, sizeof back, file) == sizeof bytes && memcmp(back, bytes, sizeof bytes) == 0);
    if (file)
        fclose(file);
    CHECK(zv_save_file(NULL, bytes, sizeof bytes) == ZV_ERROR_BAD_ARGUMENT);
    CHECK(zv_save_file(scratch_path("saved.bin"), NULL, 3) == ZV_ERROR_BAD_ARGUMENT);
    CHECK(zv_save_file(scratch_path("no folder/saved.bin"), bytes, sizeof bytes) == ZV_ERROR_WRITE_FAILED);
    CHECK(zv_save_file(scratch_path("empty.bin"), NULL, 0) == ZV_ERROR_NONE);
}

static int remove_entry(const char* path, const struct stat* st, int kind, struct FTW* walk)
{
    (void)st;
    (void)kind;
    (void)walk;
    return remove(path);
}

/* The loads at a side: other sides refused, 256 the plain load, and a larger
 * side the texture at that side, side x side pixels in every layer and
 * output. The worker setting leaves the pixels. */
static void test_sides(const char* path, const zv_texture* plain)
{
    static const int refused[] = {0, -512, 128, 300, 8192};
    zv_error error = ZV_ERROR_NONE;
    zv_texture* at;
    size_t size = 0, k;
    for (k = 0; k < sizeof refused / sizeof refused[0]; ++k) {
        error = ZV_ERROR_NONE;
        CHECK(zv_load_file_at(path, refused[k], &error) == NULL && error == ZV_ERROR_BAD_ARGUMENT);
        CHECK(zv_load_bytes_at("PXW", 3, refused[k], NULL) == NULL);
    }
    CHECK(zv_load_file_at(NULL, 512, &error) == NULL && error == ZV_ERROR_BAD_ARGUMENT);
    CHECK(zv_load_bytes_at(NULL, 5, 512, &error) == NULL && error == ZV_ERROR_BAD_ARGUMENT);
    CHECK(zv_load_bytes_at("PXQ", 3, 1024, &error) == NULL && error == ZV_ERROR_NOT_A_TEXTURE);
    CHECK(zv_side(NULL) == 0);
    CHECK(zv_side(plain) == ZV_WIDTH);

    zv_set_worker_threads(0);
    at = zv_load_file_at(path, 256, &error);
    CHECK(at != NULL && error == ZV_ERROR_NONE && zv_side(at) == 256);
    CHECK(at && memcmp(zv_layer(at, 2), zv_layer(plain, 2), ZV_PIXELS_PER_LAYER * 4) == 0);
    zv_free(at);
    zv_set_worker_threads(-1);

    at = zv_load_file_at(path, 512, &error);
    CHECK(at != NULL && error == ZV_ERROR_NONE);
    if (at) {
        uint8_t* rgba = zv_rgba8(at, 3, &size, &error);
        CHECK(error == ZV_ERROR_NONE && zv_side(at) == 512 && zv_layer(at, 3) != NULL);
        CHECK(rgba != NULL && size == (size_t)512 * 512 * 4);
        CHECK(rgba && rgba[4 * 512 * 512 - 1] == 255);
        zv_free_buffer(rgba);
    }
    zv_free(at);
}

int main(int argc, char** argv)
{
    zv_texture* texture;
    zv_error error = ZV_ERROR_BAD_ARGUMENT;
    FILE* in;
    unsigned char file[70000];
    size_t size;
    if (argc != 3) {
        fprintf(stderr, "usage: c_api_test TEXTURE.pxw SCRATCH_FOLDER\n");
        return 2;
    }
    snprintf(scratch, sizeof scratch, "%s/c_api_test_%ld", argv[2], (long)getpid());
    if (mkdir(scratch, 0755) != 0) {
        perror(scratch);
        return 2;
    }
    /* The folder must let another user in, for the permission test. */
    chmod(scratch, 0755);

    in = fopen(argv[1], "rb");
    if (!in) {
        perror(argv[1]);
        return 2;
    }
    size = fread(file, 1, sizeof file, in);
    fclose(in);
    write_bytes(scratch_path("good.pxw"), file, size);

    test_version_and_messages();
    test_load_errors();
    test_null_texture();
    test_sources_and_saving();

    texture = zv_load_bytes(file, size, &error);
    CHECK(texture != NULL && error == ZV_ERROR_NONE);
    if (texture) {
        zv_texture* from_file = zv_load_file(argv[1], &error);
        CHECK(from_file != NULL && error == ZV_ERROR_NONE);
        CHECK(from_file && memcmp(zv_layer(from_file, 3), zv_layer(texture, 3), ZV_PIXELS_PER_LAYER * 4) == 0);
        zv_free(from_file);
        test_outputs(texture);
        test_arguments_out_of_range(texture);
        test_sides(argv[1], texture);
    }
    zv_free(texture);

    nftw(scratch, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    printf("%d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
