// The process-wide set of shared names.
#include "base/OdSharedName.h"

#include <mutex>
#include <unordered_set>

OdSharedName::OdSharedName() : m_text(&intern(OdString::kEmpty)) {}

const OdString& OdSharedName::intern(const OdString& text)
{
    // Never freed: names outlive every object that holds them, and a node set keeps addresses.
    static std::mutex* const lock = new std::mutex;
    static std::unordered_set<OdString>* const names = new std::unordered_set<OdString>;
    std::lock_guard<std::mutex> guard(*lock);
    return *names->insert(text).first;
}
