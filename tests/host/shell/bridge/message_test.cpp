// Decoding of what the page posts for one bridge call: the token, the exact
// command name and the arguments' JSON text, with the limits on size and
// nesting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/bridge/message.h"
#include "shell/bridge/token.h"

using nlohmann::json;
using namespace lumaroc::shell;

namespace {

// Feeds good and malformed messages to the bridge decoder and compares the decoded call or the
// exact error. decode_call takes the parsed message and decode_call_text its raw text, and both
// are given the token to expect. The arguments travel as JSON text inside the message, so they are
// parsed in a second step with limits of their own. A wrong token or outer shape gets one common
// refusal, while a message with the right token is told what is wrong with it.
const std::string kToken(64, 'a');
const std::string kRefused(bridge::kRefusedText);
// A command name with a NUL inside, which must survive decoding whole.
const std::string kNameWithNul("get_fullscreen_state\0x", 22);

// Proper arguments are a string holding JSON. The parameter takes any value so that tests can also
// build envelopes the decoder must reject.
json envelope(json cmd, json args) { return json{{"token", kToken}, {"cmd", std::move(cmd)}, {"args", std::move(args)}}; }

}  // namespace

TEST(BridgeMessage, DecodesTheCommandNameByteForByteAndTheArguments) {
  auto call = bridge::decode_call(envelope(kNameWithNul, R"({"color":"#fff","x":[1,{"y":null}]})"), kToken);
  ASSERT_TRUE(call.ok()) << call.error();
  EXPECT_EQ(call.value().command, kNameWithNul);
  // The 20 characters of the name, the NUL and the "x" make 22. Handling the name as a C string
  // anywhere on the way would cut it to 20 and turn it into another, valid-looking command.
  EXPECT_EQ(call.value().command.size(), 22u);
  EXPECT_EQ(call.value().args["color"], "#fff");
}

// As the backends receive it: the message's JSON text.
TEST(BridgeMessage, DecodesTheCommandNameFromTheMessageText) {
  auto from_text = bridge::decode_call_text(envelope(kNameWithNul, "{}").dump(), kToken);
  ASSERT_TRUE(from_text.ok()) << from_text.error();
  EXPECT_EQ(from_text.value().command, kNameWithNul);
}

TEST(BridgeMessage, MissingOrNullArgumentsAreAnEmptyObject) {
  // The first is a null in the envelope itself, the second is text that parses to null. Together
  // with the absent key below, all three become {}, so a command always finds an object.
  for (const json& args : {json(nullptr), json("null")}) {
    auto call = bridge::decode_call(envelope("c", args), kToken);
    ASSERT_TRUE(call.ok()) << call.error();
    EXPECT_EQ(call.value().args, json::object());
  }
  auto call = bridge::decode_call(json{{"token", kToken}, {"cmd", "c"}}, kToken);
  ASSERT_TRUE(call.ok());
  EXPECT_EQ(call.value().args, json::object());
}

TEST(BridgeMessage, RejectsWhatThePageScriptNeverSends) {
  // One level more than the 64 allowed. The brackets are balanced, so depth is the only thing
  // wrong with this text.
  const std::string deep = std::string(65, '[') + std::string(65, ']');
  // One byte over the limit. Blanks alone are no valid JSON either, so the error about size also
  // shows that the size is checked before parsing.
  const std::string big(bridge::kMaxArgsBytes + 1, ' ');
  struct Case {
    const char* what;
    json message;
    std::string error;
  } cases[] = {
      {"not an object", json::array({kToken, "c"}), kRefused},
      {"no token", json{{"cmd", "c"}}, kRefused},
      {"token of another type", json{{"token", 5}, {"cmd", "c"}}, kRefused},
      {"wrong token", json{{"token", std::string(64, 'b')}, {"cmd", "c"}}, kRefused},
      {"token one character short", json{{"token", std::string(63, 'a')}, {"cmd", "c"}}, kRefused},
      {"command of another type", envelope(5, "{}"), "invalid invoke: the command name must be a string"},
      {"no command", json{{"token", kToken}}, "invalid invoke: the command name must be a string"},
      {"arguments as an object", envelope("c", json::object()), "invalid invoke: the arguments must be sent as JSON text"},
      {"arguments not JSON", envelope("c", "{"), "invalid invoke: the arguments are not valid JSON"},
      {"lone surrogate", envelope("c", R"({"color":"\udc00"})"), "invalid invoke: the arguments are not valid JSON"},
      {"nested too deep", envelope("c", deep), "invalid invoke: the arguments are nested more than 64 levels deep"},
      {"too large", envelope("c", big), "invalid invoke: the arguments are larger than 8 MiB"},
  };
  for (const auto& c : cases) {
    auto call = bridge::decode_call(c.message, kToken);
    ASSERT_FALSE(call.ok()) << c.what;
    EXPECT_EQ(call.error(), c.error) << c.what;
  }
}

TEST(BridgeMessage, MessageTextThatIsNotAFlatEnvelopeIsRefused) {
  // The raw text path allows no nesting inside the envelope, so the object in the token's place
  // and the 100000 open brackets both get the common refusal rather than a parser's message.
  for (const std::string& text : std::vector<std::string>{"", "not json", "\"a string\"",
                                                         R"({"token":{"nested":1},"cmd":"c"})", std::string(100000, '[')}) {
    auto call = bridge::decode_call_text(text, kToken);
    ASSERT_FALSE(call.ok()) << text.substr(0, 40);
    EXPECT_EQ(call.error(), kRefused);
  }
}

TEST(BridgeMessage, DepthSkipsBracketsInsideStrings) {
  // Only the outer brace counts. The escaped quote does not end the string, so the brackets after
  // it are still text.
  EXPECT_EQ(bridge::json_depth(R"({"a":"[[[{{{\"[[["})", 64), 1);
  // The deepest path is the outer array, its second element and the array inside that, which makes
  // 3; siblings do not add up.
  EXPECT_EQ(bridge::json_depth(R"([[1],[[2]]])", 64), 3);
  EXPECT_EQ(bridge::json_depth("", 64), 0);
  EXPECT_EQ(bridge::json_depth(std::string(1000, '['), 10), 11);  // stops once past the limit
}
