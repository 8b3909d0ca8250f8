// The user's answers to the question before a set's own plug-ins are loaded. An answer belongs
// to one plug-in file as it was when the user was asked (its place and its stamp: inode,
// length and change times), so a file added to the folder later, or changed since, has no
// answer and is asked about again.
#pragma once

#include "files/FSSpec.h"
#include "files/Files.h"
#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <optional>
#include <vector>

class CPlugInConsent {
public:
    // A plug-in file as the question shows it.
    struct Seen {
        FSSpec file;
        FileStamp stamp;
        Str31 name;
    };

    // The file as it is now, named as its header names it; nothing when it cannot be read.
    static std::optional<Seen> See(const FSSpec& file, const Str31& name);

    // Whether the user answered about the file as it is now.
    Boolean IsAnswered(const FSSpec& file) const;
    // Whether the user agreed to the file as it is now.
    Boolean IsAgreed(const FSSpec& file) const;
    // The answer about the file as the user saw it (an earlier answer about it goes).
    void Remember(const Seen& seen, Boolean agreed);

private:
    struct Answer {
        FSSpec file;
        FileStamp stamp;
        Boolean agreed = false;
    };
    const Answer* AnswerFor(const FSSpec& file) const;

    std::vector<Answer> mAnswers;
};
