#include "live_objects.h"

#include <QMutex>
#include <QObject>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>
#include <unordered_set>

// QtCore's hook table for object inspectors: a stable interface (its layout is versioned in entry 0)
// that QtCore exports but declares only in a private header.
extern Q_CORE_EXPORT quintptr qtHookData[];

namespace {

enum HookIndex { AddQObject = 3, RemoveQObject = 4 };
using ObjectCallback = void (*)(QObject *);

// The book-keeping takes its memory from malloc, never from operator new, so that a test may count
// the blocks operator new hands out without counting these.
template <typename T> struct MallocAllocator
{
    using value_type = T;
    MallocAllocator() = default;
    template <typename U> MallocAllocator(const MallocAllocator<U> &) { }
    T *allocate(std::size_t count)
    {
        if (void *block = std::malloc(count * sizeof(T))) {
            return static_cast<T *>(block);
        }
        throw std::bad_alloc();
    }
    void deallocate(T *block, std::size_t) { std::free(block); }
    friend bool operator==(const MallocAllocator &, const MallocAllocator &) { return true; }
};

QMutex liveMutex;
std::unordered_set<QObject *, std::hash<QObject *>, std::equal_to<>, MallocAllocator<QObject *>> live;
ObjectCallback previousAdd = nullptr;
ObjectCallback previousRemove = nullptr;

void objectAdded(QObject *object)
{
    {
        const QMutexLocker locker(&liveMutex);
        live.insert(object);
    }
    if (previousAdd) {
        previousAdd(object);
    }
}

void objectRemoved(QObject *object)
{
    {
        const QMutexLocker locker(&liveMutex);
        live.erase(object);
    }
    if (previousRemove) {
        previousRemove(object);
    }
}

} // namespace

LiveObjects::LiveObjects()
{
    const QMutexLocker locker(&liveMutex);
    live.clear();
    previousAdd = reinterpret_cast<ObjectCallback>(qtHookData[AddQObject]);
    previousRemove = reinterpret_cast<ObjectCallback>(qtHookData[RemoveQObject]);
    qtHookData[AddQObject] = reinterpret_cast<quintptr>(&objectAdded);
    qtHookData[RemoveQObject] = reinterpret_cast<quintptr>(&objectRemoved);
}

LiveObjects::~LiveObjects()
{
    const QMutexLocker locker(&liveMutex);
    qtHookData[AddQObject] = reinterpret_cast<quintptr>(previousAdd);
    qtHookData[RemoveQObject] = reinterpret_cast<quintptr>(previousRemove);
    live.clear();
}

qsizetype LiveObjects::count() const
{
    const QMutexLocker locker(&liveMutex);
    return live.size();
}

QStringList LiveObjects::classNames() const
{
    const QMutexLocker locker(&liveMutex);
    QStringList names;
    names.reserve(live.size());
    for (const QObject *object : live) {
        names.append(QString::fromLatin1(object->metaObject()->className()));
    }
    std::sort(names.begin(), names.end());
    return names;
}
