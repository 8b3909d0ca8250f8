/*
 * Turns an instrument number into a name and a family by table lookup. A number is first sorted
 * into the melodic range or the drum kit range. Melodic numbers index the tables directly, while
 * drum kit numbers become a program of the drum bank that is searched for among the known kits.
 * Numbers outside both ranges give empty strings.
 */
#include "media/GMInstruments.h"

#include <array>

namespace {

// The position is the instrument number minus 1, so the order matters: number 41 is entry 40,
// "Violin". A missing entry would leave a null pointer at the end, which cannot become a
// std::string.
constexpr std::array<const char*, 128> kNames = {
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
    "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavinet",
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
    "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ", "Reed Organ", "Accordion", "Harmonica",
    "Tango Accordion",
    "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)", "Electric Guitar (clean)",
    "Electric Guitar (muted)", "Overdriven Guitar", "Distortion Guitar", "Guitar Harmonics",
    "Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass", "Slap Bass 1",
    "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "Violin", "Viola", "Cello", "Contrabass", "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani",
    "String Ensemble 1", "String Ensemble 2", "Synth Strings 1", "Synth Strings 2", "Choir Aahs", "Voice Oohs",
    "Synth Choir", "Orchestra Hit",
    "Trumpet", "Trombone", "Tuba", "Muted Trumpet", "French Horn", "Brass Section", "Synth Brass 1",
    "Synth Brass 2",
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon", "Clarinet",
    "Piccolo", "Flute", "Recorder", "Pan Flute", "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina",
    "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)", "Lead 4 (chiff)", "Lead 5 (charang)",
    "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)",
    "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)", "Pad 5 (bowed)", "Pad 6 (metallic)",
    "Pad 7 (halo)", "Pad 8 (sweep)",
    "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)", "FX 5 (brightness)",
    "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)",
    "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bagpipe", "Fiddle", "Shanai",
    "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock", "Taiko Drum", "Melodic Tom", "Synth Drum",
    "Reverse Cymbal",
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet", "Telephone Ring", "Helicopter", "Applause",
    "Gunshot",
};

// The first sixteen each cover eight consecutive instruments; the drum kits have to stay last,
// since Family takes them with back().
constexpr std::array<const char*, 17> kFamilies = {
    "Piano", "Chromatic Percussion", "Organ", "Guitar", "Bass", "Strings", "Ensemble", "Brass", "Reed", "Pipe",
    "Synth Lead", "Synth Pad", "Synth Effects", "Ethnic", "Percussive", "Sound Effects", "Drum Kits",
};

// The programs have gaps, so a kit is found by its program and not by its position.
struct Kit {
    int program;
    const char* name;
};

// The kits of the General Standard drum bank at their programs.
constexpr std::array<Kit, 9> kKits = {{
    {0, "Standard Kit"}, {8, "Room Kit"}, {16, "Power Kit"}, {24, "Electronic Kit"}, {25, "TR-808 Kit"},
    {32, "Jazz Kit"}, {40, "Brush Kit"}, {48, "Orchestra Kit"}, {56, "Sound FX Kit"},
}};

} // namespace

namespace GMInstruments {

bool IsMelodic(SInt32 number)
{
    return number >= kFirstGMInstrument && number <= kLastGMInstrument;
}

bool IsDrumkit(SInt32 number)
{
    return number >= kFirstDrumkit && number <= kLastDrumkit;
}

// Number 16393 gives 16393 - 16384 - 1 = 8, the Room Kit. Anything up to kFirstDrumkit gives 0;
// the upper end is not checked, so callers test IsDrumkit first.
int DrumProgram(SInt32 number)
{
    return number > kFirstDrumkit ? int(number - kFirstDrumkit - 1) : 0;
}

std::string Name(SInt32 number)
{
    // The range test comes before the index, which it keeps within 0 to 127.
    if (IsMelodic(number))
        return kNames[std::size_t(number - 1)];
    if (!IsDrumkit(number))
        return {};
    const int program = DrumProgram(number);
    for (const Kit& kit : kKits)
        if (kit.program == program)
            return kit.name;
    // A program without a kit of its own is named by its 1-based number: 16386 is program 1, "Drum
    // Kit 2".
    return "Drum Kit " + std::to_string(program + 1);
}

std::string Family(SInt32 number)
{
    // Number 41 gives 40 / 8 = 5, "Strings"; 128 gives 127 / 8 = 15, "Sound Effects".
    if (IsMelodic(number))
        return kFamilies[std::size_t((number - 1) / 8)];
    return IsDrumkit(number) ? kFamilies.back() : "";
}

int FamilyCount()
{
    return int(kFamilies.size());
}

// An index out of range gives an empty string, so a caller may pass one unchecked.
std::string FamilyName(int index)
{
    return index >= 0 && index < FamilyCount() ? kFamilies[std::size_t(index)] : "";
}

} // namespace GMInstruments
