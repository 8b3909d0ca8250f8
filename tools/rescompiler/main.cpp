// slidara-rc: the resource compiler. Usage: slidara-rc <sources folder>... <output file>
//        or: slidara-rc --fork <type> <creator> <sources folder>... <file>
// The second form writes the resources as the resource fork of the file (its "._" sidecar)
// and gives the file that Finder type and creator (a plug-in's header and icon).
//
// Reads every *.json file below each sources folder (folder by folder, in path order) and
// writes one classic resource file. A source file holds one resource object or an array of them:
//
//   { "type": "STR#", "id": 201, "name": "optional name", <one content member> }
//
// Content members (exactly one per resource):
//   "strings": ["...", ...]   a string list ('STR#'): a big-endian count, then each string
//                             length-prefixed; each at most 255 bytes of UTF-8
//   "string": "..."           one length-prefixed string ('STR ')
//   "text": "..."             the text's UTF-8 bytes ('TEXT' and the like)
//   "data": { ... }           a JSON document stored as compact UTF-8 text (layouts, 'PPob')
//   "hex": "00 01 FF ..."     raw bytes; white space is ignored
//   "fields": [[kind, value...], ...]   one big-endian record of typed fields:
//        ["u8"|"s8"|"u16"|"s16"|"u32"|"s32", n or [n, ...]]   integers, range-checked
//        ["fixed", x or [x, ...]]      16.16 fixed-point numbers
//        ["OSType", "abcd"]            a four-character code
//        ["pstr", size, "text"]        a length-prefixed string in a field of size bytes
//                                      (Str31 is 32, Str63 is 64)
//        ["rgb", red, green, blue]     an RGBColor (0..65535 each)
//        ["hex", "..."]                raw bytes
//        ["zero", n]                   n zero bytes (pads and reserved fields)
//   "records": [[fields], ...]  a table of such records; with "count": "s16" or "s32" the
//                             number of records comes first; with "recordSize": n each record
//                             must be exactly n bytes
//   "picture": "relative/path.png"   a picture file (any format Qt reads) as PICT version 2
//                             data, through the QuickDraw picture writer ('PICT' resources)
//   "file": "relative/path"   the bytes of a file beside the source
// Optional "size": n checks the resource's total length.
//
// Any error (bad JSON, an unknown member, a value out of range, a text too long for its field,
// the same type and ID twice) stops the build with a message naming the file and resource.

#include "ResourceCompiler.h"

#include <cstring>
#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    const bool fork = argc > 1 && std::string_view(argv[1]) == "--fork";
    const int first = fork ? 4 : 1;
    if (argc < first + 2 || (fork && (std::strlen(argv[2]) != 4 || std::strlen(argv[3]) != 4))) {
        std::cerr << "usage: slidara-rc <sources folder>... <output file>\n"
                     "       slidara-rc --fork <type> <creator> <sources folder>... <file>\n";
        return 2;
    }
    try {
        ResourceCompiler compiler;
        for (int i = first; i < argc - 1; ++i)
            compiler.AddFolder(argv[i]);
        if (fork)
            compiler.WriteAsResourceFork(argv[argc - 1], StringToFourCC(argv[2]), StringToFourCC(argv[3]));
        else
            compiler.Write(argv[argc - 1]);
    } catch (const std::exception& e) {
        std::cerr << "slidara-rc: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
