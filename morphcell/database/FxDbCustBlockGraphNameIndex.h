// The names of a graph's elements, counted, so that checking a name and finding the first free
// generated name look names up instead of passing over every element.
#pragma once

#include "base/OdString.h"
#include "base/OdTypes.h"

#include <cstddef>
#include <set>
#include <unordered_map>

/// How many elements of one graph carry each name. The graph keeps it in step with its elements:
/// appending and removing them and every change of an element's name while it belongs to the graph
/// (CFxCustBlockElementImpl::StoreName). A read of the graph (file, copy, clone, undo) leaves it out
/// of date; the graph builds it again when names are next asked for (CFxDbCustBlockGraphImpl::Names).
class CFxDbCustBlockGraphNameIndex
{
public:
    /// Whether the counts describe the graph's elements.
    bool IsBuilt() const { return m_built; }
    /// Forgets every name and leaves the index out of date: Add and Remove do nothing until Clear.
    void Invalidate();
    /// Empty and up to date (the index of a graph without elements).
    void Clear();
    /// One more element carries name (nothing while out of date).
    void Add(const OdString& name);
    /// One element less carries name (nothing while out of date); a name the index does not hold is
    /// reported as an internal inconsistency.
    void Remove(const OdString& name);
    /// How many elements carry exactly name (case-sensitive).
    std::size_t Count(const OdString& name) const;
    /// The smallest positive number n such that no element carries base followed by n in plain
    /// decimal digits (no sign, no leading zero), as the default number formatter writes it.
    /// Amortised constant time: what is learnt about the numbers after base is kept and corrected
    /// when a name of that form goes.
    OdInt64 FirstFreePlainNumber(const OdString& base) const;

private:
    /// What is known of the numbers taken after one base name: every number below floor that is
    /// not in freed is carried by an element.
    struct TakenNumbers
    {
        OdInt64 floor = 1;
        std::set<OdInt64> freed;
    };

    bool IsTaken(const OdString& base, OdInt64 number) const;
    /// Tells the known numbers that name is carried by no element any more.
    void Forget(const OdString& name);

    bool m_built = true;
    std::unordered_map<OdString, std::size_t> m_counts;
    // Learnt while generated names are asked for; a cache, not part of the graph's state.
    mutable std::unordered_map<OdString, TakenNumbers> m_numbers;
};
