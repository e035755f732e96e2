// Script format of the test server. One step per line, run in order; blank lines and text after
// '#' are ignored. CHANNEL is "field", "im" or "arena" (the arena's field server; its IM connection
// comes to the IM port); TYPE is a message name (T_FC_CONNECT_LOGIN_OK) or a number (0x3105); BODY
// is hex digits, blanks between bytes allowed.
//
//   expect CHANNEL TYPE        wait until the client sends a message of TYPE; other messages that
//                              arrive meanwhile are logged and passed over
//   send CHANNEL TYPE [BODY] [; TYPE [BODY]]...
//                              one enciphered packet holding these messages, in order
//   sendplain CHANNEL ...      the same as a plain packet (flags 0, sequence byte in clear)
//   drip CHANNEL ...           the same enciphered packet, written one byte at a time, 2 ms apart
//   raw CHANNEL BYTES          these bytes as they stand, no frame (broken packets, odd sizes)
//   delay MILLISECONDS         wait
//   close CHANNEL              close the client's connection from the server side
//
// Sending steps wait until the client has connected on that channel. Example:
//   expect field T_FC_CONNECT_LOGIN
//   delay 50
//   send field T_FC_CONNECT_LOGIN_OK 00 00 ; T_FC_CONNECT_SYNC_TIME 01000000
#include "testserver/Script.h"

#include "net/ProtocolNames.h"

#include <charconv>
#include <cstring>
#include <map>
#include <sstream>

namespace
{
const std::map<std::string, uint16_t, std::less<>>& TypesByName()
{
    static const std::map<std::string, uint16_t, std::less<>> table = []
    {
        std::map<std::string, uint16_t, std::less<>> names;
        for (uint32_t type = 0; type <= 0xFFFF; ++type)
        {
            const char* name = GetProtocolTypeString(type);
            if (std::strcmp(name, "NO SUCH MESSAGE TYPE") != 0)
                names.emplace(name, static_cast<uint16_t>(type));
        }
        return names;
    }();
    return table;
}

bool ParseHex(std::string_view text, std::vector<uint8_t>& out)
{
    std::string digits;
    for (char c : text)
        if (c != ' ' && c != '\t') digits += c;
    if (digits.size() % 2) return false;
    for (size_t i = 0; i < digits.size(); i += 2)
    {
        uint8_t byte = 0;
        auto [end, ec] = std::from_chars(digits.data() + i, digits.data() + i + 2, byte, 16);
        if (ec != std::errc() || end != digits.data() + i + 2) return false;
        out.push_back(byte);
    }
    return true;
}

bool ParseChannel(const std::string& word, ServerChannel& channel)
{
    if (word == "field")
        channel = ServerChannel::Field;
    else if (word == "im")
        channel = ServerChannel::IM;
    else if (word == "arena")
        channel = ServerChannel::Arena;
    else
        return false;
    return true;
}

// "TYPE [BODY] [; TYPE [BODY]]..." into the bytes of one packet body.
bool ParseMessages(std::string_view text, std::vector<uint8_t>& out)
{
    while (!text.empty())
    {
        size_t end = text.find(';');
        std::string_view one = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        size_t first = one.find_first_not_of(" \t");
        if (first == std::string_view::npos) return false;
        one = one.substr(first);
        size_t blank = one.find_first_of(" \t");
        int type = ParseMessageType(one.substr(0, blank));
        if (type < 0) return false;
        out.push_back(static_cast<uint8_t>(type));
        out.push_back(static_cast<uint8_t>(type >> 8));
        if (blank != std::string_view::npos && !ParseHex(one.substr(blank), out)) return false;
    }
    return !out.empty();
}
} // namespace

int ParseMessageType(std::string_view word)
{
    if (word.starts_with("0x") || word.starts_with("0X"))
    {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(word.data() + 2, word.data() + word.size(), value, 16);
        return ec == std::errc() && end == word.data() + word.size() && value <= 0xFFFF
                   ? static_cast<int>(value)
                   : -1;
    }
    auto it = TypesByName().find(word);
    return it == TypesByName().end() ? -1 : it->second;
}

const char* ChannelName(ServerChannel channel)
{
    switch (channel)
    {
    case ServerChannel::Field:
        return "field";
    case ServerChannel::IM:
        return "im";
    case ServerChannel::Arena:
        return "arena";
    }
    return "?";
}

namespace
{
std::string_view Trim(std::string_view text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The verbs that name a channel; `rest` is what follows the channel.
bool ParseChannelStep(const std::string& verb, std::string_view rest, SCRIPT_STEP& step)
{
    if (verb == "expect")
    {
        step.kind = StepKind::Expect;
        int type = ParseMessageType(Trim(rest));
        step.type = static_cast<uint16_t>(type);
        return type >= 0;
    }
    if (verb == "send" || verb == "sendplain" || verb == "drip")
    {
        step.kind = verb == "send" ? StepKind::Send : verb == "drip" ? StepKind::Drip : StepKind::SendPlain;
        return ParseMessages(rest, step.bytes);
    }
    if (verb == "raw")
    {
        step.kind = StepKind::Raw;
        return ParseHex(rest, step.bytes) && !step.bytes.empty();
    }
    if (verb == "close")
    {
        step.kind = StepKind::Close;
        return Trim(rest).empty();
    }
    return false;
}
} // namespace

SCRIPT ParseScript(std::string_view text)
{
    SCRIPT script;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        line = line.substr(0, line.find('#'));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb)) continue;
        SCRIPT_STEP step{};
        step.line = number;
        bool ok = false;
        if (verb == "delay")
        {
            step.kind = StepKind::Delay;
            ok = static_cast<bool>(words >> step.milliseconds) && step.milliseconds >= 0;
        }
        else
        {
            std::string channel, rest;
            ok = static_cast<bool>(words >> channel) && ParseChannel(channel, step.channel);
            std::getline(words, rest);
            ok = ok && ParseChannelStep(verb, rest, step);
        }
        if (!ok)
        {
            script.error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            script.steps.clear();
            return script;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}
