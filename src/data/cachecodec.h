#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>

// The bytes of a cached table: plain values as they lie in memory, texts as their length and
// UTF-16 units, each item on a 4-byte boundary. The reader checks every length against what
// is left, so bytes that are not what the writer wrote give a failed read, never a wild one.

class CacheWriter {
  public:
    template <typename T>
    void put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
        align();
    }
    void putText(const QString& text) {
        put(std::uint32_t(text.size()));
        bytes_.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        align();
    }
    template <typename T>
    void putOptional(const std::optional<T>& value) {
        put(std::uint8_t(value.has_value()));
        if constexpr (std::is_same_v<T, QString>) {
            if (value) putText(*value);
        } else if (value) {
            put(*value);
        }
    }
    template <typename T>
    void putArray(std::span<const T> values) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes_.append(reinterpret_cast<const char*>(values.data()), qsizetype(values.size_bytes()));
        align();
    }
    QByteArray take() { return std::move(bytes_); }

  private:
    void align() {
        while (bytes_.size() % 4 != 0) bytes_.append('\0');
    }
    QByteArray bytes_;
};

class CacheReader {
  public:
    explicit CacheReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    // False once any read ran past the end; every later read then fails too.
    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && at_ == bytes_.size(); }

    template <typename T>
    T get() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value{};
        if (const std::byte* data = take(sizeof value)) std::memcpy(&value, data, sizeof value);
        return value;
    }
    QString getText() {
        const std::uint32_t length = get<std::uint32_t>();
        const std::byte* data = take(std::size_t(length) * 2);
        if (!data) return QString();
        return QString(reinterpret_cast<const QChar*>(data), qsizetype(length));
    }
    template <typename T>
    std::optional<T> getOptional() {
        if (get<std::uint8_t>() == 0) return std::nullopt;
        if constexpr (std::is_same_v<T, QString>) {
            return getText();
        } else {
            return get<T>();
        }
    }
    // A view of count values in the bytes themselves, which must be aligned for T.
    template <typename T>
    std::span<const T> getArray(std::size_t count) {
        if (count > bytes_.size() / sizeof(T)) ok_ = false;
        const std::byte* data = ok_ ? take(count * sizeof(T)) : nullptr;
        if (!data || reinterpret_cast<std::uintptr_t>(data) % alignof(T) != 0) {
            ok_ = false;
            return {};
        }
        return {reinterpret_cast<const T*>(data), count};
    }

  private:
    const std::byte* take(std::size_t length) {
        if (!ok_ || length > bytes_.size() - at_) {
            ok_ = false;
            return nullptr;
        }
        const std::byte* data = bytes_.data() + at_;
        at_ += (length + 3) & ~std::size_t(3);
        if (at_ > bytes_.size()) at_ = bytes_.size();
        return data;
    }
    std::span<const std::byte> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};
