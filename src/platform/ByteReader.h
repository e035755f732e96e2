#pragma once
// Bounded reading and writing of little-endian records from outside input (wire, files).
// Every read checks the bytes that actually arrived; a failed read leaves the reader failed
// and returns zeros, so callers check ok() once after a record instead of after every field.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orv
{

class ByteReader
{
public:
    ByteReader() = default;
    ByteReader(const void* data, size_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}
    explicit ByteReader(std::span<const uint8_t> bytes) : ByteReader(bytes.data(), bytes.size()) {}

    bool ok() const { return !m_failed; }
    size_t position() const { return m_pos; }
    size_t size() const { return m_size; }
    size_t remaining() const { return m_failed ? 0 : m_size - m_pos; }
    const uint8_t* current() const { return m_data + m_pos; }

    // True when n more bytes are there; otherwise the reader fails.
    bool need(size_t n)
    {
        if (m_failed || n > m_size - m_pos)
        {
            m_failed = true;
            return false;
        }
        return true;
    }

    // A plain little-endian value or packed record of its exact size.
    template <typename T>
    T read()
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T value{};
        if (need(sizeof(T)))
        {
            std::memcpy(&value, m_data + m_pos, sizeof(T));
            m_pos += sizeof(T);
        }
        return value;
    }

    template <typename T>
    bool read(T& value)
    {
        value = read<T>();
        return ok();
    }

    bool readBytes(void* out, size_t n)
    {
        if (!need(n))
        {
            if (n) std::memset(out, 0, n);
            return false;
        }
        std::memcpy(out, m_data + m_pos, n);
        m_pos += n;
        return true;
    }

    // A view of the next n bytes, empty and failed when they are not all there.
    std::span<const uint8_t> take(size_t n)
    {
        if (!need(n)) return {};
        std::span<const uint8_t> view(m_data + m_pos, n);
        m_pos += n;
        return view;
    }

    bool skip(size_t n)
    {
        if (!need(n)) return false;
        m_pos += n;
        return true;
    }

    // A fixed text field of `width` bytes: cut at its first NUL, or at the field's end when it has none.
    // A field cut short gives "" (its view is empty and null, which strnlen must never see).
    std::string readFixedString(size_t width)
    {
        std::span<const uint8_t> field = take(width);
        size_t length = 0;
        while (length < field.size() && field[length] != 0) ++length;
        return std::string(field.begin(), field.begin() + length);
    }

    // `count` records of `recordSize` bytes each are there (guards counts from outside before a loop).
    bool needRecords(size_t count, size_t recordSize)
    {
        if (recordSize != 0 && count > remaining() / recordSize)
        {
            m_failed = true;
            return false;
        }
        return ok();
    }

    void fail() { m_failed = true; }

private:
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    bool m_failed = false;
};

// The writer of the same records, for what the client sends and the fixtures the tests build.
class ByteWriter
{
public:
    template <typename T>
    ByteWriter& write(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof(T));
        return *this;
    }

    ByteWriter& writeBytes(const void* data, size_t n)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + n);
        return *this;
    }

    // A fixed text field: the text cut to width - 1 bytes, NUL-padded to width.
    ByteWriter& writeFixedString(std::string_view text, size_t width)
    {
        size_t n = text.size() < width ? text.size() : (width ? width - 1 : 0);
        writeBytes(text.data(), n);
        m_bytes.insert(m_bytes.end(), width - n, 0);
        return *this;
    }

    ByteWriter& pad(size_t n, uint8_t value = 0)
    {
        m_bytes.insert(m_bytes.end(), n, value);
        return *this;
    }

    size_t size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    std::vector<uint8_t> release() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace orv
