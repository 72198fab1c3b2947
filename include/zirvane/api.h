/* What the C++ interface <zirvane/zirvane.h> and the C interface
 * <zirvane/zirvane_c.h> share: the mark on every function the library exports,
 * the error codes and the library's version. Valid C (C99) and C++.
 */
#ifndef ZIRVANE_API_H
#define ZIRVANE_API_H

#include <zirvane/version.h>

/* The library is built with every symbol hidden; ZIRVANE_API marks the public
 * interface, the only names the shared library exports. */
#if defined(_WIN32)
#  if defined(ZIRVANE_BUILDING_LIBRARY)
#    define ZIRVANE_API __declspec(dllexport)
#  else
#    define ZIRVANE_API
#  endif
#elif defined(__GNUC__)
#  define ZIRVANE_API __attribute__((visibility("default")))
#else
#  define ZIRVANE_API
#endif

/* The C interface's enumerations are int-sized in C; in C++ they say so, so
 * that any number a C caller passes is a value of the type, which the library
 * then checks. */
#ifdef __cplusplus
#  define ZIRVANE_INT_ENUM : int
#else
#  define ZIRVANE_INT_ENUM
#endif

/* Why a call failed. The numbers are fixed, the same in C, C++ and scripts that
 * call the C interface; a new code is only ever added at the end. */
typedef enum zv_error ZIRVANE_INT_ENUM {
    ZV_ERROR_NONE = 0,
    ZV_ERROR_NO_SUCH_FILE = 1,       /* the path names nothing */
    ZV_ERROR_NOT_A_FILE = 2,         /* a folder, a device, a pipe or a socket */
    ZV_ERROR_PERMISSION_DENIED = 3,  /* the file may not be read */
    ZV_ERROR_NOT_A_TEXTURE = 4,      /* the bytes are no texture file */
    ZV_ERROR_DAMAGED = 5,            /* the file ends inside its last filter */
    ZV_ERROR_TOO_LONG = 6,           /* longer than any texture file */
    ZV_ERROR_NO_FILTERS = 7,         /* a texture file with no filters */
    ZV_ERROR_BAD_ARGUMENT = 8,       /* an argument out of range, or a null pointer */
    ZV_ERROR_WRITE_FAILED = 9,       /* a file or an image could not be written */
    ZV_ERROR_OUT_OF_MEMORY = 10
} zv_error;

#endif
