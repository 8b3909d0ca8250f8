/*
 * Keeps two lists of periodicals, idlers and repeaters, and calls SpendTime on their members when
 * the matching Devote function is called. An object may be in both lists, but at most once in
 * each. The lists hold plain pointers and own nothing; the destructor takes the object out of
 * both.
 */
#include "framework/LPeriodical.h"

#include <algorithm>
#include <vector>

namespace {

// A static inside the function is built on first use, so objects made during static initialization
// can already register.
std::vector<LPeriodical*>& Idlers()
{
    static std::vector<LPeriodical*> list;
    return list;
}

std::vector<LPeriodical*>& Repeaters()
{
    static std::vector<LPeriodical*> list;
    return list;
}

bool Contains(const std::vector<LPeriodical*>& list, const LPeriodical* p)
{
    return std::find(list.begin(), list.end(), p) != list.end();
}

void Add(std::vector<LPeriodical*>& list, LPeriodical* p)
{
    if (!Contains(list, p))
        list.push_back(p);
}

// A periodical may stop itself or others while it runs: walk a copy, skip the ones gone.
void Devote(const std::vector<LPeriodical*>& list, const EventRecord& event)
{
    // Checking the live list before each call also covers a periodical deleted during the walk, as
    // its destructor has removed it and the stale pointer is only compared. One that is added
    // meanwhile waits for the next pass.
    const auto copy = list;
    for (LPeriodical* p : copy)
        if (Contains(list, p))
            p->SpendTime(event);
}

} // namespace

LPeriodical::~LPeriodical()
{
    StopIdling();
    StopRepeating();
}

void LPeriodical::StartIdling() { Add(Idlers(), this); }
void LPeriodical::StopIdling() { std::erase(Idlers(), this); }
bool LPeriodical::IsIdling() const { return Contains(Idlers(), this); }
void LPeriodical::StartRepeating() { Add(Repeaters(), this); }
void LPeriodical::StopRepeating() { std::erase(Repeaters(), this); }
bool LPeriodical::IsRepeating() const { return Contains(Repeaters(), this); }

void LPeriodical::DevoteTimeToIdlers(const EventRecord& event) { Devote(Idlers(), event); }
void LPeriodical::DevoteTimeToRepeaters(const EventRecord& event) { Devote(Repeaters(), event); }

