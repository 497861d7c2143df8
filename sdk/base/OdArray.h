// Copy-on-write array: copies share one buffer until one of them changes it.
#pragma once

#include "base/OdError.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

/// Copy-on-write array. Copying is O(1); the first change of a shared array copies the buffer.
/// Every index is checked: an index outside the array throws OdError_InvalidIndex.
template <class T> class OdArray
{
public:
    using value_type = T;
    using size_type = unsigned int;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    // An empty array holds no buffer at all; m_buffer stays null until the first change.
    OdArray() = default;
    // Only capacity is reserved: the array starts with size 0, so indexing it throws until
    // elements are appended.
    explicit OdArray(size_type physicalLength) { reserve(physicalLength); }
    OdArray(std::initializer_list<T> values) : m_buffer(std::make_shared<std::vector<T>>(values)) {}

    size_type size() const { return m_buffer ? static_cast<size_type>(m_buffer->size()) : 0; }
    size_type length() const { return size(); }
    size_type logicalLength() const { return size(); }
    size_type physicalLength() const { return m_buffer ? static_cast<size_type>(m_buffer->capacity()) : 0; }
    bool isEmpty() const { return size() == 0; }
    bool empty() const { return isEmpty(); }
    /// Whether this array shares its buffer with another array.
    bool isShared() const { return m_buffer && m_buffer.use_count() > 1; }

    const T& operator[](size_type index) const { return at(index); }
    T& operator[](size_type index) { return at(index); }
    const T& at(size_type index) const
    {
        checkIndex(index);
        return (*m_buffer)[index];
    }
    // Non-const access goes through mutableBuffer, so even reading through it detaches a shared
    // array: after b = a, a[0] on a non-const a copies the buffer.
    T& at(size_type index)
    {
        checkIndex(index);
        return mutableBuffer()[index];
    }
    const T& getAt(size_type index) const { return at(index); }
    OdArray& setAt(size_type index, const T& value)
    {
        at(index) = value;
        return *this;
    }
    const T& first() const { return at(0); }
    T& first() { return at(0); }
    // On an empty array size() - 1 wraps to the largest unsigned value, which checkIndex rejects
    // with OdError_InvalidIndex.
    const T& last() const { return at(size() - 1); }
    T& last() { return at(size() - 1); }

    OdArray& append(const T& value)
    {
        mutableBuffer().push_back(value);
        return *this;
    }
    OdArray& append(const OdArray& other)
    {
        if (!other.isEmpty())
        {
            // std::vector::insert must not be given iterators into the vector it inserts into, and
            // mutableBuffer may also replace this buffer, so the elements are copied before either
            // happens.
            const std::vector<T> copy = *other.m_buffer; // other may be this array
            std::vector<T>& buffer = mutableBuffer();
            buffer.insert(buffer.end(), copy.begin(), copy.end());
        }
        return *this;
    }
    /// Appends a default value and answers its index.
    size_type append()
    {
        mutableBuffer().emplace_back();
        return size() - 1;
    }
    void push_back(const T& value) { append(value); }
    /// Inserts before index; index may equal size() to append.
    OdArray& insertAt(size_type index, const T& value)
    {
        // Unlike checkIndex, index == size() is accepted here; for a 3-element array indexes 0 to
        // 3 are valid.
        if (index > size())
            throw OdError_InvalidIndex();
        std::vector<T>& buffer = mutableBuffer();
        buffer.insert(buffer.begin() + index, value);
        return *this;
    }
    OdArray& removeAt(size_type index)
    {
        checkIndex(index);
        std::vector<T>& buffer = mutableBuffer();
        buffer.erase(buffer.begin() + index);
        return *this;
    }
    OdArray& removeSubArray(size_type startIndex, size_type endIndex)
    {
        checkIndex(startIndex);
        checkIndex(endIndex);
        // endIndex is inclusive: on 5 elements, startIndex 1 and endIndex 2 remove two and leave
        // 3.
        if (endIndex < startIndex)
            throw OdError_InvalidIndex();
        std::vector<T>& buffer = mutableBuffer();
        buffer.erase(buffer.begin() + startIndex, buffer.begin() + endIndex + 1);
        return *this;
    }
    OdArray& removeFirst() { return removeAt(0); }
    OdArray& removeLast() { return removeAt(size() - 1); }
    /// Removes the first element equal to value; answers whether one was found.
    bool remove(const T& value, size_type start = 0)
    {
        size_type index = 0;
        if (!find(value, index, start))
            return false;
        removeAt(index);
        return true;
    }
    /// Finds the first element equal to value at or after start.
    bool find(const T& value, size_type& foundAt, size_type start = 0) const
    {
        // A start at or past size() finds nothing; m_buffer is only dereferenced when size() > 0,
        // so a null buffer is never touched.
        for (size_type i = start; i < size(); ++i)
        {
            if ((*m_buffer)[i] == value)
            {
                foundAt = i;
                return true;
            }
        }
        return false;
    }
    bool contains(const T& value, size_type start = 0) const
    {
        size_type ignored = 0;
        return find(value, ignored, start);
    }

    OdArray& resize(size_type logicalLength)
    {
        // An equal length skips mutableBuffer, so a shared buffer is not copied for nothing.
        if (logicalLength != size())
            mutableBuffer().resize(logicalLength);
        return *this;
    }
    OdArray& resize(size_type logicalLength, const T& value)
    {
        if (logicalLength != size())
            mutableBuffer().resize(logicalLength, value);
        return *this;
    }
    OdArray& setLogicalLength(size_type logicalLength) { return resize(logicalLength); }
    OdArray& reserve(size_type physicalLength)
    {
        // Capacity only grows; asking for less than the current capacity does nothing.
        if (physicalLength > this->physicalLength())
            mutableBuffer().reserve(physicalLength);
        return *this;
    }
    OdArray& setPhysicalLength(size_type physicalLength) { return reserve(physicalLength); }
    OdArray& clear()
    {
        // Dropping the reference instead of emptying the vector leaves other arrays that shared
        // the buffer untouched; this array ends with no buffer and zero capacity.
        m_buffer.reset();
        return *this;
    }
    OdArray& reverse()
    {
        std::vector<T>& buffer = mutableBuffer();
        std::reverse(buffer.begin(), buffer.end());
        return *this;
    }
    OdArray& swap(size_type a, size_type b)
    {
        checkIndex(a);
        checkIndex(b);
        std::vector<T>& buffer = mutableBuffer();
        std::swap(buffer[a], buffer[b]);
        return *this;
    }

    const T* getPtr() const { return m_buffer ? m_buffer->data() : nullptr; }
    const T* asArrayPtr() const { return getPtr(); }
    // Answers null for an empty array; otherwise it detaches first, so writes through the pointer
    // reach only this array.
    T* asArrayPtr() { return isEmpty() ? nullptr : mutableBuffer().data(); }
    // A missing buffer reads as a static empty vector, so callers always get a valid reference.
    const std::vector<T>& asVector() const { return m_buffer ? *m_buffer : emptyVector(); }

    const_iterator begin() const { return asVector().begin(); }
    const_iterator end() const { return asVector().end(); }
    // Non-const iteration detaches: begin() copies a shared buffer and the following end() then
    // sees it unshared, so both iterators refer to the same vector.
    iterator begin() { return mutableBuffer().begin(); }
    iterator end() { return mutableBuffer().end(); }

    friend bool operator==(const OdArray& a, const OdArray& b)
    {
        // Arrays sharing one buffer, two arrays without a buffer included, are equal without
        // comparing elements; otherwise the elements are compared one by one.
        return a.m_buffer == b.m_buffer || a.asVector() == b.asVector();
    }
    friend bool operator!=(const OdArray& a, const OdArray& b) { return !(a == b); }

private:
    void checkIndex(size_type index) const
    {
        if (index >= size())
            throw OdError_InvalidIndex();
    }
    std::vector<T>& mutableBuffer()
    {
        // Copy-on-write core: a null buffer is created, and a buffer with more than one owner is
        // copied, so this array owns its vector alone before any change.
        if (!m_buffer)
            m_buffer = std::make_shared<std::vector<T>>();
        else if (m_buffer.use_count() > 1)
            m_buffer = std::make_shared<std::vector<T>>(*m_buffer);
        return *m_buffer;
    }
    static const std::vector<T>& emptyVector()
    {
        static const std::vector<T> empty;
        return empty;
    }

    std::shared_ptr<std::vector<T>> m_buffer;
};

using OdUInt8Array = OdArray<unsigned char>;
/// Raw bytes (binary chunks, filed data).
using OdBinaryData = OdArray<unsigned char>;
using OdIntArray = OdArray<int>;
using OdDoubleArray = OdArray<double>;
