/*
 * Stores entries in a vector in insertion order and keeps a hash from each folded key to that
 * entry's zero-based vector position; unkeyed entries are absent from the hash. Key lookups go
 * through fold and the hash, number lookups go straight to the vector after a bounds check, and
 * each removal rebuilds the hash because every later position shifts down by one.
 */
#pragma once
// Ordered list addressed by 1-based index or by an optional text key.
// Keys are unique and compare without regard to case. A failing add or
// read throws and leaves the collection as it was.
#include "platform/runtime/error.h"

#include <QHash>
#include <QString>
#include <vector>

namespace rt {

template <typename T>
class Collection {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }

    void Add(T item, const QString& key = QString()) {
        // isNull, not isEmpty, decides: QString() adds an unkeyed item, while a non-null empty
        // string becomes a key.
        if (!key.isNull()) {
            const QString k = fold(key);
            if (index_.contains(k))
                throw Error(err::KeyAlreadyAssociated,
                            "This key is already associated with an element of this collection");
            // The stored position is the size before push_back, the slot the new entry is about to
            // take; with three items the fourth key maps to 3.
            index_.insert(k, static_cast<int>(items_.size()));
        }
        items_.push_back({key, std::move(item)});
    }

    T& Item(int index) {
        check(index);
        return items_[index - 1].value;
    }
    const T& Item(int index) const {
        check(index);
        return items_[index - 1].value;
    }
    T& Item(const QString& key) { return items_[position(key)].value; }
    const T& Item(const QString& key) const { return items_[position(key)].value; }
    T& operator[](const QString& key) { return Item(key); }
    const T& operator[](const QString& key) const { return Item(key); }
    T& operator()(int index) { return Item(index); }
    const T& operator()(int index) const { return Item(index); }

    bool Contains(const QString& key) const { return index_.contains(fold(key)); }
    // Pointer to the item, or nullptr when the key is absent: for callers
    // that would otherwise trap the "absent key" error.
    T* Find(const QString& key) {
        auto it = index_.constFind(fold(key));
        // The hash holds zero-based positions, so *it indexes items_ directly with no offset.
        return it == index_.constEnd() ? nullptr : &items_[*it].value;
    }
    const T* Find(const QString& key) const {
        auto it = index_.constFind(fold(key));
        return it == index_.constEnd() ? nullptr : &items_[*it].value;
    }
    QString KeyAt(int index) const {
        check(index);
        return items_[index - 1].key;
    }

    void Remove(int index) {
        check(index);
        items_.erase(items_.begin() + (index - 1));
        // Every stored position after the removed one is now stale, so the hash is rebuilt from
        // scratch, making removal linear in Count.
        reindex();
    }
    void Remove(const QString& key) {
        // position throws on an absent key before erase runs, so nothing is removed then.
        items_.erase(items_.begin() + position(key));
        reindex();
    }
    void Clear() {
        items_.clear();
        index_.clear();
    }

    // Range-for over the values in insertion order.
    struct Entry {
        QString key;
        T value;
    };
    // Dereferencing yields only the value; keys are read by index through KeyAt.
    class iterator {
    public:
        explicit iterator(typename std::vector<Entry>::iterator it) : it_(it) {}
        T& operator*() const { return it_->value; }
        T* operator->() const { return &it_->value; }
        iterator& operator++() { ++it_; return *this; }
        bool operator!=(const iterator& o) const { return it_ != o.it_; }
        bool operator==(const iterator& o) const { return it_ == o.it_; }
    private:
        typename std::vector<Entry>::iterator it_;
    };
    class const_iterator {
    public:
        explicit const_iterator(typename std::vector<Entry>::const_iterator it) : it_(it) {}
        const T& operator*() const { return it_->value; }
        const T* operator->() const { return &it_->value; }
        const_iterator& operator++() { ++it_; return *this; }
        bool operator!=(const const_iterator& o) const { return it_ != o.it_; }
        bool operator==(const const_iterator& o) const { return it_ == o.it_; }
    private:
        typename std::vector<Entry>::const_iterator it_;
    };
    iterator begin() { return iterator(items_.begin()); }
    iterator end() { return iterator(items_.end()); }
    const_iterator begin() const { return const_iterator(items_.begin()); }
    const_iterator end() const { return const_iterator(items_.end()); }

private:
    // Keys are mostly upper case already: those skip the case tables and
    // come back as shared copies, without allocating.
    static QString fold(const QString& key) {
        // Any non-ASCII character or ASCII lower-case letter sends the whole key through toUpper;
        // "Name" becomes "NAME" while "NAME" is returned as is.
        for (QChar c : key)
            if (c.unicode() >= 0x80 || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
                return key.toUpper();
        return key;
    }
    void check(int index) const {
        // Valid indices run from 1 to Count(); with three items, 0 and 4 both throw.
        if (index < 1 || index > Count())
            throw Error(err::SubscriptOutOfRange, "Subscript out of range");
    }
    int position(const QString& key) const {
        auto it = index_.constFind(fold(key));
        // An unknown key throws InvalidProcedureCall, unlike the SubscriptOutOfRange thrown for a
        // bad number.
        if (it == index_.constEnd())
            throw Error(err::InvalidProcedureCall, "Invalid procedure call or argument");
        return *it;
    }
    void reindex() {
        index_.clear();
        // Unkeyed entries are skipped, matching Add, which never indexes them.
        for (int i = 0; i < Count(); ++i)
            if (!items_[i].key.isNull()) index_.insert(fold(items_[i].key), i);
    }

    std::vector<Entry> items_;
    QHash<QString, int> index_;
};

}  // namespace rt
