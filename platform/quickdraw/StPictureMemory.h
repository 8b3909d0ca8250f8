// For the length of a job that makes many large pictures one after the other (an export):
// the pixel memory a picture frees is kept for the next picture of that size instead of going
// back to the system, which would map its pages anew for every picture (costly, and more so
// on virtual machines). When the job ends, the memory kept goes back to the system.
#pragma once

class StPictureMemory {
public:
    StPictureMemory();
    ~StPictureMemory();
    StPictureMemory(const StPictureMemory&) = delete;
    StPictureMemory& operator=(const StPictureMemory&) = delete;
};
