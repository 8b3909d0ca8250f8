/*
 * SlidaraLive transition plug-ins: the interface between the program and a plug-in.
 *
 * A plug-in renders a transition from one picture (A, the slide going) to another (B, the
 * slide coming) into a destination, in a number of steps, and may keep option data of its
 * own that the user edits in the plug-in's own dialog and that set files store.
 *
 * THE PLUG-IN FILE
 *   The file itself (its data fork) is a shared library (ELF) for the machine the program
 *   runs on, exporting the entry points below under their names (build it with
 *   -fvisibility=hidden and mark them PLUGIN_EXPORT). Beside it, its "._" sidecar (an
 *   AppleDouble file: "._" + the file's name) holds the Finder type 'trPG' and creator
 *   'COSL' and the file's resource fork, with:
 *     'trPG' 30000, 76 bytes, big-endian: version (s16, must be 0), reserved (s16), plug-in
 *       ID (u32: names the plug-in in set files; a second file with an ID already loaded is
 *       not loaded), name (32 bytes: a length byte and up to 31 bytes of UTF-8, shown in the
 *       transition list), icon ID (s16), reserved (s16), reserved (32 bytes);
 *     'PICT' <icon ID>: the list icon, 32 x 23 pixels.
 *   The program's resource compiler writes such a sidecar from text sources:
 *     slidara-rc --fork trPG COSL <sources folder> <plug-in file>
 *   (the Blinds example in this folder shows the sources). The program loads the plug-ins of
 *   its PlugIns folder at start-up, and those of a set's own plug-ins folder when the set is
 *   opened, only after the user has allowed it for that folder. A file whose header is
 *   damaged, whose library does not load or that lacks an entry point it must have is
 *   skipped with a message naming it.
 *
 * CALLING RULES
 *   - Every call comes on the program's main thread, one at a time. Do not keep threads
 *     running after PlugInDeinit, throw C++ exceptions out of an entry point, jump out of
 *     one, or call exit.
 *   - The PlugInData block belongs to the program and is the same for every plug-in: read it
 *     during a call, never keep a pointer to it or to what it points at. Its ports (SrcA,
 *     SrcB, Dest) are set from just before PlugInBeginEffect until PlugInEndEffect returns;
 *     at any other time (and during PlugInDoOption) they are NULL.
 *   - Boolean results: 1 for true, 0 for false (the program reads the low byte).
 *   - PlugInInit must return exactly 1 for the plug-in to be loaded. Its second argument is
 *     the program's reference number of the plug-in's open resource fork.
 *   - PlugInDeinit, PlugInSetData and PlugInInit must exist; the others may be left out (a
 *     missing PlugInBeginEffect or PlugInDoOption counts as false, a missing
 *     PlugInGetDataSize as 0, a missing PlugInGetDefData or PlugInGetData as no data).
 *   - A transition: PlugInSetData (the slide's option data), PlugInBeginEffect (false: the
 *     slide shows without a transition), PlugInRunEffect for steps 1 to Steps, then
 *     PlugInEndEffect. Draw step k into Dest's pixels inside GWRect; step Steps must show B
 *     whole. The program shows Dest after each step at the display's pace: do not wait.
 *     ShowType is 1 in a show (Steps 30, Dest a window), 2 in the movie export (Steps the
 *     frames of the transition, Dest an offscreen picture).
 *   - SrcAType and SrcBType say what the slides are (0 none, 1 a picture, 2 a movie); at the
 *     start of a show there is no slide going (SrcAType 0, SrcASpec zero) but SrcA still
 *     holds a picture (the show's background). SrcASpec and SrcBSpec name the slides' files
 *     as the program stores them (volume, folder ID, name).
 *   - Pixels: 32-bit words in the machine's byte order, 0xAARRGGBB, premultiplied by alpha;
 *     row r starts at baseAddr + r * rowBytes; bounds gives the pixels' rectangle, its
 *     top-left the first pixel. SrcA, SrcB and Dest are the same size in a show.
 *   - Option data is the plug-in's own format; set files keep it as bytes and sets move
 *     between machines, so store numbers in a fixed byte order (big-endian, say). Blocks
 *     the plug-in hands over (PlugInGetDefData, PlugInGetData) are made with
 *     PlugInNewHandle and then belong to the program. The block given to PlugInSetData is
 *     lent for that call (it may be NULL: no data): copy what you keep.
 *   - PlugInDoOption shows the plug-in's dialog, modal, and returns 1 when the user accepted
 *     it; the program then asks for PlugInGetData. The program is a Qt 6 Widgets program:
 *     a plug-in may link the same Qt and show a QDialog.
 */
#ifndef SLIDARA_PLUGIN_H
#define SLIDARA_PLUGIN_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PLUGIN_EXPORT __attribute__((visibility("default")))

typedef unsigned char PlugInBoolean;

typedef struct PlugInRect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
} PlugInRect;

/* The one pixel format: native 32-bit words 0xAARRGGBB, premultiplied ('ARGB'). */
#define kPlugInPixelFormatARGB32 0x41524742u

/* A picture the program lends: the pixels of a window or an offscreen picture. */
typedef struct PlugInPort {
    uint8_t* baseAddr;
    int32_t rowBytes;
    PlugInRect bounds;
    uint32_t pixelFormat;
} PlugInPort;

/* A file as the program names it: volume, parent folder ID, name (a length byte, then up
 * to 63 bytes). */
typedef struct PlugInFSSpec {
    int16_t vRefNum;
    int32_t parID;
    unsigned char name[64];
} PlugInFSSpec;

/* The parameter block every entry point receives first (fields in this order, naturally
 * aligned: 208 bytes with 64-bit pointers). */
typedef struct PlugInData {
    int16_t HostResFile;      /* the program's resource file */
    int8_t ShowType;          /* 1 show, 2 movie export */
    uint8_t pad3;
    int32_t Steps;            /* steps of the transition */
    PlugInRect GWRect;        /* where to draw in Dest */
    PlugInPort* SrcA;         /* the picture going */
    PlugInFSSpec SrcASpec;    /* its slide's file; zero when none */
    int8_t SrcAType;          /* 0 none, 1 picture, 2 movie */
    uint8_t padA;
    PlugInPort* SrcB;         /* the picture coming */
    PlugInFSSpec SrcBSpec;
    int8_t SrcBType;
    uint8_t padB;
    PlugInPort* Dest;         /* where the transition is drawn */
    int8_t DestType;          /* 1 window, 2 offscreen picture */
    uint8_t padDest[3];
} PlugInData;

#if defined(__LP64__)
#ifdef __cplusplus
#define PLUGIN_STATIC_ASSERT static_assert
#else
#define PLUGIN_STATIC_ASSERT _Static_assert
#endif
PLUGIN_STATIC_ASSERT(offsetof(PlugInData, SrcA) == 16, "PlugInData layout");
PLUGIN_STATIC_ASSERT(offsetof(PlugInData, SrcB) == 104, "PlugInData layout");
PLUGIN_STATIC_ASSERT(offsetof(PlugInData, Dest) == 192, "PlugInData layout");
PLUGIN_STATIC_ASSERT(sizeof(PlugInData) == 208, "PlugInData layout");
#undef PLUGIN_STATIC_ASSERT
#endif

/* A block of option data. */
typedef struct PlugInHandleRec {
    int32_t size;
    unsigned char* bytes;
} PlugInHandleRec, *PlugInHandle;

/* A block of size bytes (zeroed), NULL when memory is short. */
static inline PlugInHandle PlugInNewHandle(int32_t size)
{
    PlugInHandle h;
    if (size < 0)
        return NULL;
    h = (PlugInHandle)malloc(sizeof(PlugInHandleRec));
    if (h == NULL)
        return NULL;
    h->size = size;
    h->bytes = (unsigned char*)calloc(size > 0 ? (size_t)size : 1, 1);
    if (h->bytes == NULL) {
        free(h);
        return NULL;
    }
    return h;
}

static inline void PlugInDisposeHandle(PlugInHandle h)
{
    if (h != NULL) {
        free(h->bytes);
        free(h);
    }
}

/* The entry points, 1 to 10, in the order of the program's entry-point list. */
typedef PlugInBoolean (*PlugInInitProc)(PlugInData* data, int16_t resFile);
typedef void (*PlugInDeinitProc)(PlugInData* data);
typedef PlugInBoolean (*PlugInBeginEffectProc)(PlugInData* data);
typedef PlugInBoolean (*PlugInEndEffectProc)(PlugInData* data);
typedef PlugInBoolean (*PlugInRunEffectProc)(PlugInData* data, int32_t step);
typedef PlugInBoolean (*PlugInDoOptionProc)(PlugInData* data);
typedef int32_t (*PlugInGetDataSizeProc)(PlugInData* data);
typedef PlugInHandle (*PlugInGetDefDataProc)(PlugInData* data);
typedef PlugInHandle (*PlugInGetDataProc)(PlugInData* data);
typedef PlugInBoolean (*PlugInSetDataProc)(PlugInData* data, PlugInHandle optionData);

/* What a plug-in defines (the program, which only looks them up, defines
 * SLIDARA_PLUGIN_HOST before including this header). */
#ifndef SLIDARA_PLUGIN_HOST
PLUGIN_EXPORT PlugInBoolean PlugInInit(PlugInData* data, int16_t resFile);
PLUGIN_EXPORT void PlugInDeinit(PlugInData* data);
PLUGIN_EXPORT PlugInBoolean PlugInBeginEffect(PlugInData* data);
PLUGIN_EXPORT PlugInBoolean PlugInEndEffect(PlugInData* data);
PLUGIN_EXPORT PlugInBoolean PlugInRunEffect(PlugInData* data, int32_t step);
PLUGIN_EXPORT PlugInBoolean PlugInDoOption(PlugInData* data);
PLUGIN_EXPORT int32_t PlugInGetDataSize(PlugInData* data);
PLUGIN_EXPORT PlugInHandle PlugInGetDefData(PlugInData* data);
PLUGIN_EXPORT PlugInHandle PlugInGetData(PlugInData* data);
PLUGIN_EXPORT PlugInBoolean PlugInSetData(PlugInData* data, PlugInHandle optionData);
#endif

#ifdef __cplusplus
}
#endif

#endif /* SLIDARA_PLUGIN_H */
