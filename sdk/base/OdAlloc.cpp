// Plain allocation entry points.
#include "base/OdTypes.h"

#include <cstdlib>
#include <new>

void* odrxAlloc(std::size_t size)
{
    // A zero size asks for one byte, so a successful call always yields a non-null pointer and a
    // null from malloc can only mean failure.
    void* memory = std::malloc(size ? size : 1);
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

void* odrxRealloc(void* memory, std::size_t newSize, std::size_t /*oldSize*/)
{
    void* grown = std::realloc(memory, newSize ? newSize : 1);
    if (!grown)
        throw std::bad_alloc();
    return grown;
}

void odrxFree(void* memory)
{
    std::free(memory);
}
