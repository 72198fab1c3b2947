/* Preloaded with LD_PRELOAD: every transcendental function of the C maths
   library returns its usual result moved one unit in the last place up, so
   that any pixel still decided by the C library shows in the hashes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <math.h>

#define UP(x) (isfinite(x) ? nextafter((x), INFINITY) : (x))
#define UPF(x) (isfinite(x) ? nextafterf((x), INFINITY) : (x))
#define UPL(x) (isfinite(x) ? nextafterl((x), INFINITY) : (x))

#define ONE(name)                                                             \
    double name(double x)                                                     \
    {                                                                         \
        static double (*real)(double);                                        \
        if (!real)                                                            \
            *(void**)&real = dlsym(RTLD_NEXT, #name);                           \
        return UP(real(x));                                                   \
    }                                                                         \
    float name##f(float x)                                                    \
    {                                                                         \
        static float (*real)(float);                                          \
        if (!real)                                                            \
            *(void**)&real = dlsym(RTLD_NEXT, #name "f");                       \
        return UPF(real(x));                                                  \
    }                                                                         \
    long double name##l(long double x)                                        \
    {                                                                         \
        static long double (*real)(long double);                              \
        if (!real)                                                            \
            *(void**)&real = dlsym(RTLD_NEXT, #name "l");                       \
        return UPL(real(x));                                                  \
    }

#define TWO(name)                                                                         \
    double name(double x, double y)                                                       \
    {                                                                                     \
        static double (*real)(double, double);                                            \
        if (!real)                                                                        \
            *(void**)&real = dlsym(RTLD_NEXT, #name);                                       \
        return UP(real(x, y));                                                            \
    }                                                                                     \
    float name##f(float x, float y)                                                       \
    {                                                                                     \
        static float (*real)(float, float);                                               \
        if (!real)                                                                        \
            *(void**)&real = dlsym(RTLD_NEXT, #name "f");                                   \
        return UPF(real(x, y));                                                           \
    }                                                                                     \
    long double name##l(long double x, long double y)                                     \
    {                                                                                     \
        static long double (*real)(long double, long double);                             \
        if (!real)                                                                        \
            *(void**)&real = dlsym(RTLD_NEXT, #name "l");                                   \
        return UPL(real(x, y));                                                           \
    }

ONE(sin)
ONE(cos)
ONE(tan)
ONE(asin)
ONE(acos)
ONE(atan)
ONE(exp)
ONE(exp2)
ONE(log)
ONE(log2)
ONE(log10)
ONE(sinh)
ONE(cosh)
ONE(tanh)
TWO(atan2)
TWO(pow)
TWO(hypot)

/* Through the real functions: a compiler would turn sin and cos of one
   argument here back into a call of sincos itself. */
#define SINCOS(name, type, sinName, cosName, up)         \
    void name(type x, type* s, type* c)                  \
    {                                                    \
        static type (*realSin)(type), (*realCos)(type);  \
        if (!realSin) {                                  \
            *(void**)&realSin = dlsym(RTLD_NEXT, sinName); \
            *(void**)&realCos = dlsym(RTLD_NEXT, cosName); \
        }                                                \
        *s = up(realSin(x));                             \
        *c = up(realCos(x));                             \
    }

SINCOS(sincos, double, "sin", "cos", UP)
SINCOS(sincosf, float, "sinf", "cosf", UPF)
SINCOS(sincosl, long double, "sinl", "cosl", UPL)
