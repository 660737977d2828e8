// The editor's server, driven by an HTTP client as a browser would: who is let in, what is
// refused and how, gestures reaching the texture through its panel's controls, and every
// open event stream hearing of a change.
#include "app/editor/editor_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "app/drawing/dib_image.h"
#include "app/editor/editor_session.h"
#include "app/output/frame_buffer_samples.h"
#include "app/loading/plugin_texture.h"
#include "standin/images/plane_renderer.h"
#include "standin/sample/sample_renderer.h"
#include "standin/objects/undo_stack.h"
#include "support/case_name.h"
#include "support/event_stream.h"
#include "support/png_picture.h"
#include "support/temp_folder.h"
#include "texture/lumatide_params.h"

using namespace standin;
using namespace lumatide_host;

using nlohmann::json;

namespace {
// Runs a real server over a real plug-in. SetUp loads the plug-in, opens the session, binds, and
// lets Serve run on a thread of its own, while the test talks to it as a client. Tests may also
// look at plugin directly to see what a request did to the texture behind the server.
class EditorServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host's undo history and Animate mode are the process's; each test starts afresh.
    UndoStack::Instance().Clear();
    // Animate mode left on by an earlier test would turn edits away from time 0 into keys.
    SetAnimateMode(false);
    std::string error;
    ASSERT_TRUE(plugin.Load(LUMATIDE_PLUGIN_PATH, error)) << error;
    ASSERT_TRUE(session.Open(error)) << error;
    // Bound before the thread starts, so the port is settled when the client is made. The test
    // asks for port 0 and reads the real one back from Port().
    ASSERT_TRUE(server.Bind(0, error)) << error;
    serving = std::thread([this] { server.Serve(); });
    client = std::make_unique<httplib::Client>("127.0.0.1", server.Port());
    client->set_connection_timeout(10);
    client->set_read_timeout(10);
    // Serve starts listening on its own thread; wait until it answers, and go no further
    // with a server that never does.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The request carries no cookie and is refused, but a refusal is an answer too: the result
    // converts to true as soon as there is a response, whatever its status.
    bool answered = false;
    while (!(answered = static_cast<bool>(client->Get("/api/state"))) &&
           std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(answered) << "the server did not answer on port " << server.Port();
  }
  void TearDown() override {
    // Stop makes Serve return, and without that the join below would wait forever.
    server.Stop();
    // GoogleTest runs TearDown even after a failed ASSERT in SetUp. The thread may then not have
    // been started, and joining it would throw.
    if (serving.joinable()) serving.join();
  }

  // Adds the cookie to the headers given, so a test can combine a valid token with a foreign Host
  // or Origin.
  httplib::Headers WithCookie(httplib::Headers headers = {}) const {
    headers.emplace("Cookie", server.CookieName() + "=" + server.Token());
    return headers;
  }
  // Uses EXPECT because ASSERT cannot stand in a function that returns a value. A request without
  // a response therefore ends in a null json and not in a crash here.
  json State() {
    const auto response = client->Get("/api/state", WithCookie());
    EXPECT_TRUE(response && response->status == 200);
    return response ? json::parse(response->body) : json();
  }
  // The result may hold no response at all, so test it before reading its status.
  httplib::Result Edit(const json& edit) {
    return client->Post("/api/edit", WithCookie(), edit.dump(), "application/json");
  }
  // The first control of the texture's page (the last) of a class, from the state.
  json Control(const json& state, const std::string& className) {
    // Looks at the last page, so a control of that class on an earlier page is not found. Where
    // the page has several, the first in the state's order is the one the tests work with.
    for (const json& c : state["pages"].back()["controls"]) {
      if (c["class"] == className) return c;
    }
    ADD_FAILURE() << "no " << className;
    return json();
  }
  // Page numbers start at 0, so the last of three pages is page 2.
  int TexturePage(const json& state) { return static_cast<int>(state["pages"].size()) - 1; }

  // Members are built in this order and destroyed in reverse. The session is given the plug-in and
  // the folder's path, and the server the session, so each has to come after what it uses.
  TempFolder folder;  // where Save and Export write
  PluginTexture plugin;
  EditorSession session{plugin, folder.Path().string()};
  EditorServer server{session, 2};
  std::thread serving;
  std::unique_ptr<httplib::Client> client;  // made once the port is known
};

// One request that must be refused. A row gives its path, whether it carries the valid cookie,
// extra headers, its body and the status expected.
struct Refusal {
  const char* name;
  const char* path;
  bool cookie;
  httplib::Headers headers;
  // A string is sent as it stands, which lets a row post broken JSON or nothing but spaces. Other
  // values are sent as their JSON text.
  json edit;  // a POST with this body; null: a GET
  int status;
  const char* says = "";  // part of the answer, where the reason matters
};
// GoogleTest finds this by its name and prints the row's name with it, where it would otherwise
// dump the bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* out) {
  *out << r.name;
}

class EditorRefusal : public EditorServerTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(EditorRefusal, AnswersWithItsStatusAndChangesNothing) {
  const Refusal& r = GetParam();
  // The whole state is taken before the request and compared after it, so a refusal that still
  // moved a value, used up an undo entry or changed the time would fail.
  const json before = State();
  const json spinner = Control(before, "SpinnerControl");
  // Placeholders in the case's edit: the texture's page and a spinner on it.
  json edit = r.edit;
  // The table is built before there is a server, so it cannot know the page's number or the
  // spinner's id. -99 marks where the live values go; other numbers, such as page 7, are sent
  // unchanged.
  if (edit.is_object() && edit.contains("page") && edit["page"] == -99)
    edit["page"] = TexturePage(before);
  if (edit.is_object() && edit.contains("control") && edit["control"] == -99)
    edit["control"] = spinner["id"];
  // The row's headers are sent in either case; the flag decides whether the valid cookie joins
  // them.
  httplib::Headers headers = r.cookie ? WithCookie(r.headers) : r.headers;
  const httplib::Result response =
      edit.is_null()
          ? client->Get(r.path, headers)
          : client->Post(r.path, headers, edit.is_string() ? edit.get<std::string>() : edit.dump(),
                         "application/json");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, r.status) << response->body;
  EXPECT_FALSE(response->body.empty());
  // The reason is looked for anywhere in the body, so a row can quote just the part that matters.
  EXPECT_NE(response->body.find(r.says), std::string::npos) << response->body;
  EXPECT_EQ(State(), before);
}

// A gesture that is valid in itself. A row that sends it and expects 403 can thus owe the refusal
// only to its token, Host or Origin.
const json PRESS = {{"page", -99}, {"control", -99}, {"gesture", "press"}};

// UINT64_MAX is 18446744073709551615 and would turn into -1 as a signed 64-bit number, so those
// rows want the value refused and, where it is quoted, quoted as sent. 1LL << 31 is 2147483648,
// one more than a signed 32-bit number holds. Some names are split into two literals because a hex
// escape takes in every hex digit after it: unsplit, \x9b would swallow the 31 that follows.
INSTANTIATE_TEST_SUITE_P(
    Requests, EditorRefusal,
    ::testing::Values(
        Refusal{"no_token", "/api/state", false, {}, nullptr, 403},
        Refusal{
            "wrong_token", "/api/state", false, {{"Cookie", "lumatide_token=guess"}}, nullptr, 403},
        Refusal{"token_in_the_address_of_a_request", "/api/edit?token=x", false, {}, PRESS, 403},
        Refusal{"page_without_token", "/", false, {}, nullptr, 403},
        Refusal{"foreign_host", "/api/state", true, {{"Host", "attacker.example"}}, nullptr, 403},
        Refusal{"rebound_name_on_our_port",
                "/api/edit",
                true,
                {{"Host", "attacker.example:1"}},
                PRESS,
                403},
        Refusal{"foreign_origin",
                "/api/edit",
                true,
                {{"Origin", "http://attacker.example"}},
                PRESS,
                403},
        Refusal{"origin_of_another_port",
                "/api/edit",
                true,
                {{"Origin", "http://127.0.0.1:1"}},
                PRESS,
                403},
        Refusal{"body_over_the_cap",
                "/api/edit",
                true,
                {},
                std::string(MAX_REQUEST_BODY + 1, ' '),
                413},
        // At the cap the body is read, and found no edit.
        Refusal{"body_at_the_cap", "/api/edit", true, {}, std::string(MAX_REQUEST_BODY, ' '), 400},
        Refusal{"malformed_json", "/api/edit", true, {}, "{\"page\": 1,", 400},
        Refusal{"not_an_object", "/api/edit", true, {}, json::array({1, 2}), 400},
        Refusal{"unknown_page",
                "/api/edit",
                true,
                {},
                {{"page", 7}, {"control", 1}, {"gesture", "press"}},
                400},
        Refusal{"unknown_control",
                "/api/edit",
                true,
                {},
                {{"page", -99}, {"control", 65000}, {"gesture", "press"}},
                400},
        Refusal{"unknown_gesture",
                "/api/edit",
                true,
                {},
                {{"page", -99}, {"control", -99}, {"gesture", "wiggle"}},
                400},
        Refusal{"drag_without_press",
                "/api/edit",
                true,
                {},
                {{"page", -99}, {"control", -99}, {"gesture", "drag"}, {"steps", 1}},
                400},
        Refusal{
            "steps_out_of_range",
            "/api/edit",
            true,
            {},
            {{"page", -99}, {"control", -99}, {"gesture", "drag"}, {"steps", MAX_DRAG_STEPS + 1}},
            400},
        Refusal{"text_not_a_number",
                "/api/edit",
                true,
                {},
                {{"page", -99}, {"control", -99}, {"gesture", "text"}, {"text", "wave"}},
                400},
        Refusal{"choice_without_an_offer",
                "/api/edit",
                true,
                {},
                {{"gesture", "choose"}, {"slot", 0}, {"map", "checker"}},
                400},
        Refusal{"nothing_to_undo", "/api/undo", true, {}, json::object(), 400},
        Refusal{"nothing_to_redo", "/api/redo", true, {}, json::object(), 400},
        Refusal{"time_not_a_number", "/api/time", true, {}, {{"time", "soon"}}, 400},
        Refusal{"time_of_the_largest_unsigned", "/api/time", true, {},
                {{"time", UINT64_MAX}}, 400, "must lie on the host's time line"},
        Refusal{"page_of_the_largest_unsigned", "/api/edit", true, {},
                {{"page", UINT64_MAX}, {"control", -99}, {"gesture", "press"}}, 400,
                "no page 18446744073709551615: the pages are 0 to"},
        Refusal{"control_of_the_largest_unsigned", "/api/edit", true, {},
                {{"page", -99}, {"control", UINT64_MAX}, {"gesture", "press"}}, 400,
                "from 0 to 65535, not 18446744073709551615"},
        Refusal{"steps_of_the_largest_unsigned", "/api/edit", true, {},
                {{"page", -99}, {"control", -99}, {"gesture", "drag"}, {"steps", UINT64_MAX}}, 400,
                "\"steps\" must be within"},
        Refusal{"time_beyond_the_time_line", "/api/time", true, {}, {{"time", 1LL << 31}}, 400},
        Refusal{"animate_not_a_truth", "/api/time", true, {}, {{"animate", 1}}, 400},
        Refusal{"sample_of_an_unknown_object", "/api/sample", true, {}, {{"object", "teapot"}}, 400},
        Refusal{"sample_object_not_a_name", "/api/sample", true, {}, {{"object", 2}}, 400},
        Refusal{"sample_malformed_json", "/api/sample", true, {}, "{\"object\":", 400},
        Refusal{"save_without_a_name", "/api/save", true, {}, json::object(), 400},
        Refusal{"export_name_with_a_c1_control", "/api/export", true, {},
                {{"name", "a\xc2\x9b" "31m.png"}}, 400, "holds a control character"},
        Refusal{"save_name_with_a_bidi_override", "/api/save", true, {},
                {{"name", "a\xe2\x80\xaesttl.lts"}}, 400, "holds a control character"},
        Refusal{"export_name_with_a_bidi_isolate", "/api/export", true, {},
                {{"name", "a\xe2\x81\xa6" "b.png"}}, 400, "holds a control character"},
        Refusal{"export_of_another_format", "/api/export", true, {}, {{"name", "a.tif"}}, 400},
        Refusal{"export_of_no_pixels", "/api/export", true, {}, {{"name", "a.png"}, {"size", 0}}, 400,
                "\"size\" must be a whole number of pixels from 1 to 4096"},
        Refusal{"export_beyond_the_largest_side", "/api/export", true, {},
                {{"name", "a.png"}, {"size", 4097}}, 400, "from 1 to 4096"},
        // Named as for scene save: a picture's name is refused with the scene name it meant.
        Refusal{"save_under_a_pictures_name", "/api/save", true, {}, {{"name", "sea.png"}}, 400,
                "\"sea.png\" names a picture, not a scene (did you mean \"sea.lts\"? Export writes "
                "pictures)"},
        Refusal{"bitmap_without_a_number", "/api/bitmap?id=banner", true, {}, nullptr, 400},
        Refusal{"bitmap_the_plugin_lacks", "/api/bitmap?id=999", true, {}, nullptr, 404}),
    CaseName());

// A wrong token of the right length, one byte off at either end: the length alone does not
// refuse it, so only a compare of every byte does.
struct WrongToken {
  const char* name;
  bool inCookie;  // else in the address of the page
  bool lastByte;  // else the first
};
void PrintTo(const WrongToken& w, std::ostream* out) {
  *out << w.name;
}

// The valid token comes from the running server, so the rows say which byte to spoil and by which
// way to send it, and the test builds the wrong token itself.
class EditorWrongToken : public EditorServerTest,
                         public ::testing::WithParamInterface<WrongToken> {};

TEST_P(EditorWrongToken, IsRefusedAndGivesNoCookie) {
  const WrongToken& w = GetParam();
  std::string wrong = server.Token();
  char& changed = w.lastByte ? wrong.back() : wrong.front();
  // Whatever the character was, it is now another one, and still one that occurs in tokens. The
  // wrong token so keeps its length and its alphabet.
  changed = changed == 'A' ? 'B' : 'A';
  // The token is accepted in two places, the cookie of a request and the address of the first
  // page, and both have to compare it.
  const httplib::Result response =
      w.inCookie ? client->Get("/api/state", {{"Cookie", server.CookieName() + "=" + wrong}})
                 : client->Get("/?token=" + wrong);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, 403) << response->body;
  // A cookie given along with the refusal would let the next request in.
  EXPECT_FALSE(response->has_header("Set-Cookie"));
}

INSTANTIATE_TEST_SUITE_P(Tokens, EditorWrongToken,
                         ::testing::Values(WrongToken{"address_first_byte", false, false},
                                           WrongToken{"address_last_byte", false, true},
                                           WrongToken{"cookie_first_byte", true, false},
                                           WrongToken{"cookie_last_byte", true, true}),
                         CaseName());

TEST_F(EditorServerTest, FirstLoadMovesTheTokenIntoAStrictHttpOnlyCookie) {
  // The client does not follow redirects unless told to, so the 303 itself can be examined.
  const auto first = client->Get("/?token=" + server.Token());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 303);
  // The redirect leads to the bare address, which takes the token out of the address bar once the
  // cookie holds it.
  EXPECT_EQ(first->get_header_value("Location"), "/");
  // The port is part of the cookie's name because browsers do not keep cookies apart by port: two
  // editors on one machine would otherwise overwrite each other's token.
  EXPECT_EQ(first->get_header_value("Set-Cookie"),
            "lumatide_token_" + std::to_string(server.Port()) + "=" + server.Token() +
                "; HttpOnly; SameSite=Strict; Path=/");
  const auto page =
      client->Get("/", WithCookie({{"Host", "localhost:" + std::to_string(server.Port())}}));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  // The events address occurs in the page's script, so finding it shows that the editor's page
  // came back and not some other text answered with 200.
  EXPECT_NE(page->body.find("/api/events"), std::string::npos);
  // A browser sends the cookies of every editor it has open, on any port: each finds its own.
  const auto beside = client->Get(
      "/api/state",
      {{"Cookie", "lumatide_token_1=another; " + server.CookieName() + "=" + server.Token()}});
  ASSERT_TRUE(beside);
  EXPECT_EQ(beside->status, 200);
  // 32 random bytes, URL-safe.
  EXPECT_EQ(server.Token().size(), 43u);
  EXPECT_EQ(server.Token().find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
}

TEST_F(EditorServerTest, RefusesAnOversizedBodyOnItsHeaderAlone) {
  // Announces a gigabyte and sends none of it: the answer must come without waiting for it.
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  // A bare socket, because an HTTP client would send the body it announces, and here the body must
  // stay unsent.
  ASSERT_GE(s, 0);
  // A server that waits for the body would never answer. After ten seconds recv gives up with -1,
  // and the test fails instead of hanging.
  timeval limit{10, 0};
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Host, cookie and content type are as the server wants them, so nothing but the announced
  // length is left to refuse.
  const std::string request =
      "POST /api/edit HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) +
      "\r\nCookie: " + server.CookieName() + "=" + server.Token() +
      "\r\nContent-Type: application/json\r\nContent-Length: 1000000000\r\n\r\n";
  ASSERT_EQ(send(s, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
  // Zeroed, and recv is given one byte less than its size, so the text is terminated however much
  // arrives.
  char answer[256] = {};
  const ssize_t got = recv(s, answer, sizeof answer - 1, 0);
  // Closed before the checks, which may leave the function early.
  close(s);
  ASSERT_GT(got, 0);
  // The first 12 characters of the status line are the protocol version, a space and the three
  // digits of the status.
  EXPECT_EQ(std::string(answer).substr(0, 12), "HTTP/1.1 413");
}

TEST_F(EditorServerTest, ADragReachesTheParameterBlockThroughTheSpinner) {
  const json state = State();
  const int page = TexturePage(state);
  const json spinner = Control(state, "SpinnerControl");
  const float start = spinner["value"].get<float>();
  // A whole drag as the page sends it. The edits are the same for any spinner; its page and id are
  // filled in inside the loop.
  for (const json& g : {json{{"gesture", "press"}}, json{{"gesture", "drag"}, {"steps", 3}},
                        json{{"gesture", "release"}, {"keep", true}}}) {
    json edit = g;
    edit["page"] = page;
    edit["control"] = spinner["id"];
    const auto response = Edit(edit);
    ASSERT_TRUE(response);
    ASSERT_EQ(response->status, 200) << response->body;
  }
  const json after = Control(State(), "SpinnerControl");
  const float moved = after["value"].get<float>();
  // Three steps move the value by three times the spinner's scale, unless that passes its maximum,
  // where it stops.
  EXPECT_FLOAT_EQ(
      moved, std::min(start + 3 * spinner["scale"].get<float>(), spinner["maximum"].get<float>()));
  // The state is read from the live spinner, which the panel keeps equal to the block.
  IParamBlock* block = plugin.Parameters();
  ASSERT_NE(block, nullptr);
  // The test does not assume which parameter the first spinner stands for. It looks for a float
  // parameter equal to the value shown, exactly and not nearly, since both should be the same
  // float. A read that returns 0 is passed over.
  bool found = false;
  for (int i = 0; i < block->NumParams() && !found; ++i) {
    float v = 0;
    Interval valid = FOREVER;
    if (block->GetValue(i, 0, v, valid) && v == moved) found = true;
  }
  EXPECT_TRUE(found) << "no parameter holds " << moved;

  // A typed value beyond the limits is kept within them, as the host's spinner does.
  const auto typed =
      Edit({{"page", page}, {"control", spinner["id"]}, {"gesture", "text"}, {"text", "1e30"}});
  ASSERT_TRUE(typed);
  // 1e30 is a number, so unlike the text "wave" in the refusals it is accepted with 200 and
  // brought down to the maximum.
  EXPECT_EQ(typed->status, 200) << typed->body;
  EXPECT_FLOAT_EQ(Control(json::parse(typed->body), "SpinnerControl")["value"].get<float>(),
                  spinner["maximum"].get<float>());
}

// Steps of a drag up to the limit either way are taken; one more is refused, for what it is.
TEST_F(EditorServerTest, ADragTakesStepsUpToTheLimitEitherWay) {
  // Page and id are taken from this one state for all the gestures below, as edits of a value do
  // not renumber the controls.
  const json state = State();
  const json spinner = Control(state, "SpinnerControl");
  auto gesture = [&](json g) {
    g["page"] = TexturePage(state);
    g["control"] = spinner["id"];
    return Edit(g);
  };
  // A drag without a press is refused with 400 as well. Pressing first makes sure that the
  // refusals below are about the number of steps.
  const auto pressed = gesture({{"gesture", "press"}});
  ASSERT_TRUE(pressed);
  ASSERT_EQ(pressed->status, 200) << pressed->body;
  // The refused counts come first: the drags accepted after them show that a refusal does not end
  // the gesture in progress.
  for (const int steps : {MAX_DRAG_STEPS + 1, -MAX_DRAG_STEPS - 1}) {
    const auto r = gesture({{"gesture", "drag"}, {"steps", steps}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << steps;
    // The exact text is compared, limits included, so changing MAX_DRAG_STEPS from 10000 means
    // changing this line too.
    EXPECT_EQ(r->body, "\"steps\" must be within -10000 and 10000\n") << steps;
  }
  for (const int steps : {MAX_DRAG_STEPS, -MAX_DRAG_STEPS}) {
    const auto r = gesture({{"gesture", "drag"}, {"steps", steps}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << steps << ": " << r->body;
  }
  // Ends the gesture without keeping it; the test is about which steps are taken, not about the
  // value they lead to.
  const auto released = gesture({{"gesture", "release"}, {"keep", false}});
  ASSERT_TRUE(released);
  EXPECT_EQ(released->status, 200) << released->body;
}

TEST_F(EditorServerTest, AMapButtonOffersItsSlotAndTheChoiceFillsOrEmptiesIt) {
  const int page = TexturePage(State());
  // A click both presses the button and returns the new state, in which the offer appears.
  auto click = [&](int id) {
    const auto r = Edit({{"page", page}, {"control", id}, {"gesture", "click"}});
    EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
    return r ? json::parse(r->body) : json();
  };
  auto choose = [&](int slot, const char* kind) {
    return Edit({{"gesture", "choose"}, {"slot", slot}, {"map", kind}});
  };
  // Finds a control by its id, where Control finds one by class. The fallback text equals no
  // caption expected below, so a missing button fails the comparison.
  auto caption = [](const json& state, int id) {
    for (const json& c : state["pages"].back()["controls"]) {
      if (c["id"] == id) return c["text"].get<std::string>();
    }
    return std::string("no control");
  };
  // Button 1136 belongs to slot 1, Low. The offer names its slot and the kinds of map, and the
  // answer below must match it.
  const json offer = click(1136)["offer"];
  EXPECT_EQ(offer, json({{"slot", 1}, {"name", "Low"}, {"choices", {"none", "checker", "solid"}}}));
  // A kind the editor does not offer, or another slot, changes nothing and keeps the offer.
  const auto unknown = choose(1, "marble");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 400);
  // Slot 0 was not offered, so its choice is refused even though checker is a kind the editor
  // knows.
  EXPECT_EQ(choose(0, "checker")->status, 400);
  EXPECT_EQ(plugin.Map().GetSubMap(1), nullptr);

  const auto chosen = choose(1, "checker");
  ASSERT_TRUE(chosen);
  ASSERT_EQ(chosen->status, 200) << chosen->body;
  // The address is kept to tell, after Undo and Redo, whether the slot holds this very map or
  // merely another checker.
  TextureMap* const checker = plugin.Map().GetSubMap(1);
  ASSERT_NE(checker, nullptr);
  EXPECT_EQ(caption(json::parse(chosen->body), 1136), checker->GetFullName().str());
  // The other map button must still read as empty: the choice fills its own slot and no other.
  EXPECT_EQ(caption(json::parse(chosen->body), 1135), "[ Undefined ]");
  EXPECT_EQ(choose(1, "none")->status, 400) << "an offer is answered once";

  // Another click offers the slot again; none empties it.
  click(1136);
  // None is a choice like the others: it needs an open offer, uses it up and leaves an undo entry.
  const auto emptied = choose(1, "none");
  ASSERT_TRUE(emptied);
  ASSERT_EQ(emptied->status, 200) << emptied->body;
  EXPECT_EQ(plugin.Map().GetSubMap(1), nullptr);
  EXPECT_EQ(caption(json::parse(emptied->body), 1136), "[ Undefined ]");
  // Swap is no map button: no offer.
  EXPECT_FALSE(click(1132).contains("offer"));

  // Each choice is one entry; Undo puts back the very map it took out, Redo takes it out again.
  EXPECT_EQ(State()["undo"], json({"Assign Map", "Assign Map"}));
  // Serves for redo as well, since the path is passed in and both answer with the new state.
  const auto undo = [&](const char* path) {
    const auto r = client->Post(path, WithCookie(), "{}", "application/json");
    EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
    return r ? json::parse(r->body) : json();
  };
  EXPECT_EQ(caption(undo("/api/undo"), 1136), checker->GetFullName().str());
  // The same address as before, which requires the undo entry to have kept the map alive while the
  // slot was empty.
  EXPECT_EQ(plugin.Map().GetSubMap(1), checker);
  // The second undo takes back the first choice, so the slot is empty again and both entries wait
  // to be redone.
  EXPECT_EQ(undo("/api/undo")["redo"], json({"Assign Map", "Assign Map"}));
  EXPECT_EQ(plugin.Map().GetSubMap(1), nullptr);
  // The first redo repeats the older entry, filling the slot, and not the emptying that was undone
  // first.
  EXPECT_EQ(caption(undo("/api/redo"), 1136), checker->GetFullName().str());
  EXPECT_EQ(plugin.Map().GetSubMap(1), checker);
}

// The picker's hex is the sRGB hex of info and --set: the default High shows as info shows
// it, and a picked hex lands in the swatch as the linear bytes --set would give it.
TEST_F(EditorServerTest, SwatchHexIsTheSrgbHexInfoAndSetUse) {
  const json state = State();
  const json high = Control(state, "ColorSwatch");
  // The default High is 0.8, 0.2, 0.7 in linear light. Encoded as sRGB, 0.8 becomes about 0.906,
  // or 231 of 255, which is e7; the others give 7c and da in the same way.
  EXPECT_EQ(high["hex"], "#e77cda");
  struct HexPick {
    const char* hex;
    int status;
    json color;
  };
  // 0x40 is 64 of 255, about 0.251, which is 0.051 in linear light and so byte 13; 0x80 gives 55
  // and 0xc0 gives 134. A hex of two digits, or one without its number sign, is refused.
  for (const HexPick& c : {HexPick{"#4080c0", 200, {13, 55, 134}}, HexPick{"#fff", 200, {255, 255, 255}},
                           HexPick{"#12", 400, nullptr}, HexPick{"4080c0", 400, nullptr}}) {
    SCOPED_TRACE(c.hex);
    const auto r = Edit({{"page", TexturePage(state)},
                         {"control", high["id"]},
                         {"gesture", "pick"},
                         {"hex", c.hex},
                         {"complete", true}});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, c.status) << r->body;
    // A refusal is answered with plain text, which json::parse would throw on.
    if (c.status != 200) continue;
    const json picked = Control(json::parse(r->body), "ColorSwatch");
    EXPECT_EQ(picked["color"], c.color);
    // The short form comes back written out in full. The other pick returns unchanged although the
    // swatch holds just the rounded linear bytes: 13 encodes to 63.8, which rounds to 64, or 40 in
    // hex again.
    EXPECT_EQ(picked["hex"], std::string(c.hex) == "#fff" ? "#ffffff" : c.hex);
  }
}

TEST_F(EditorServerTest, UndoAndRedoGoByTheEntriesTheGesturesLeft) {
  const json state = State();
  const int page = TexturePage(state);
  const json spinner = Control(state, "SpinnerControl");
  const json swatch = Control(state, "ColorSwatch");
  // The control is a parameter because the spinner and the swatch take turns here, and the history
  // has to keep their gestures apart.
  auto gesture = [&](const json& control, json g) {
    g["page"] = page;
    g["control"] = control["id"];
    const auto r = Edit(g);
    EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
    return r ? json::parse(r->body) : json();
  };
  // Hands back the response unchecked, unlike gesture, because one of the undos below is expected
  // to be refused.
  auto post = [&](const char* path) {
    return client->Post(path, WithCookie(), "{}", "application/json");
  };

  gesture(spinner, {{"gesture", "press"}});
  gesture(spinner, {{"gesture", "drag"}, {"steps", 4}});
  // The drag holds the undo system until it ends.
  const auto during = post("/api/undo");
  ASSERT_TRUE(during);
  // Undoing in the middle of a drag would change the block underneath a hold that is still open,
  // so the request is refused and the drag goes on.
  EXPECT_EQ(during->status, 400);
  gesture(spinner, {{"gesture", "release"}, {"keep", true}});
  gesture(swatch, {{"gesture", "press"}});
  // A complete pick would make an entry of its own if it came alone. Here it falls between a press
  // and its release.
  gesture(swatch, {{"gesture", "pick"}, {"color", {1, 2, 3}}, {"complete", true}});
  const json picked = gesture(swatch, {{"gesture", "release"}, {"keep", true}});
  // The complete pick's hold is part of the press's: one gesture, one entry.
  EXPECT_EQ(picked["undo"], json({"Parameter Change", "Color Change"}));
  EXPECT_EQ(picked["redo"], json::array());

  // Undo takes the newest entry first, so the color goes before the spinner. The entry just undone
  // is at the front of the redo list.
  for (const char* expected : {"Color Change", "Parameter Change"}) {
    const auto undone = post("/api/undo");
    ASSERT_TRUE(undone);
    ASSERT_EQ(undone->status, 200) << undone->body;
    EXPECT_EQ(json::parse(undone->body)["redo"][0], expected);
  }
  // With both entries undone, the controls must show what they showed before the first gesture.
  const json first = State();
  EXPECT_EQ(first["undo"], json::array());
  EXPECT_EQ(Control(first, "SpinnerControl")["value"], spinner["value"]);
  EXPECT_EQ(Control(first, "ColorSwatch")["color"], swatch["color"]);

  const auto redone = post("/api/redo");
  ASSERT_TRUE(redone);
  ASSERT_EQ(redone->status, 200) << redone->body;
  const json again = json::parse(redone->body);
  // Redo starts with the change undone last, which is the oldest one, and leaves the color
  // waiting.
  EXPECT_EQ(again["undo"], json({"Parameter Change"}));
  EXPECT_EQ(again["redo"], json({"Color Change"}));
  // No maximum is applied to this expectation, unlike in the drag test, so it holds as long as
  // four steps from the default stay within the spinner's range.
  EXPECT_FLOAT_EQ(Control(again, "SpinnerControl")["value"].get<float>(),
                  spinner["value"].get<float>() + 4 * spinner["scale"].get<float>());
}

TEST_F(EditorServerTest, TheBannerIsThePluginsBitmapAsAPng) {
  const auto banner = client->Get("/api/bitmap?id=110", WithCookie());
  ASSERT_TRUE(banner);
  ASSERT_EQ(banner->status, 200) << banner->body;
  EXPECT_EQ(banner->get_header_value("Content-Type"), "image/png");
  const PngPicture png = ReadPngBytes(banner->body);
  ASSERT_EQ(png.error, "");
  // The reference is read from the plug-in's library by DibImage, without the server or the PNG
  // writer, so an error in either shows as a difference.
  DibImage dib;
  std::string error;
  ASSERT_TRUE(dib.Load(plugin.Library().instance, 110, error)) << error;
  ASSERT_EQ(png.width, dib.Width());
  ASSERT_EQ(png.height, dib.Height());
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x) {
      const Rgb c = dib.At(x, y);
      // ASSERT stops at the first wrong pixel. With EXPECT a shifted picture would report nearly
      // every one of them.
      ASSERT_EQ(png.At(x, y, 0), c.r) << x << "," << y;
      ASSERT_EQ(png.At(x, y, 1), c.g) << x << "," << y;
      ASSERT_EQ(png.At(x, y, 2), c.b) << x << "," << y;
    }
  }
}

TEST_F(EditorServerTest, WithAnimateOnAnEditAwayFromTimeZeroSetsAKeyThere) {
  // Checks the status itself, so the steps below can send a request for its effect alone.
  auto post = [&](const char* path, const json& body) {
    const auto r = client->Post(path, WithCookie(), body.dump(), "application/json");
    EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
    return r ? json::parse(r->body) : json();
  };
  const int page = TexturePage(State());
  // At time 0 an edit sets the value, Animate or not.
  post("/api/time", {{"animate", true}});
  // Control 1104 is edited here and 1100 later, so a key made wrongly at time 0 could not be
  // mistaken for the one expected at frame 10.
  post("/api/edit", {{"page", page}, {"control", 1104}, {"gesture", "text"}, {"text", "4"}});
  EXPECT_EQ(State()["keys"], json::array());
  const json moved = post("/api/time", {{"time", 10 * TICKS_PER_FRAME}});
  // The request gave a time and no animate, so Animate must stay as it was set: a part left out of
  // the request is left unchanged.
  EXPECT_EQ(moved["time"], 10 * TICKS_PER_FRAME);
  EXPECT_EQ(moved["animate"], true);
  const json keyed =
      post("/api/edit", {{"page", page}, {"control", 1100}, {"gesture", "text"}, {"text", "3"}});
  // The value the parameter had is kept at 0, the new one keyed at the edit's time.
  EXPECT_EQ(keyed["keys"],
            json::array({{{"name", "UX Phase"}, {"times", {0, 10 * TICKS_PER_FRAME}}}}));
  // The values are read from the block at both times, since the state lists the times of the keys
  // but not what they hold.
  IParamBlock* block = plugin.Parameters();
  ASSERT_NE(block, nullptr);
  float at0 = 0, at10 = 0;
  Interval valid = FOREVER;
  block->GetValue(PARAM_UX_PHASE, 0, at0, valid);
  block->GetValue(PARAM_UX_PHASE, 10 * TICKS_PER_FRAME, at10, valid);
  // 1.5 is the default of UX Phase. Without a key at 0 to hold it, the single key at frame 10
  // would have made the value 3 there too.
  EXPECT_EQ(at0, 1.5f);
  EXPECT_EQ(at10, 3.0f);
  // Back at 0 the panel shows the value there.
  EXPECT_FLOAT_EQ(Control(post("/api/time", {{"time", 0}}), "SpinnerControl")["value"].get<float>(),
                  1.5f);
  // Animate off: an edit away from 0 of a parameter without keys sets its value everywhere.
  post("/api/time", {{"time", 20 * TICKS_PER_FRAME}, {"animate", false}});
  post("/api/edit", {{"page", page}, {"control", 1106}, {"gesture", "text"}, {"text", "0.5"}});
  // One entry is still UX Phase; a second would mean that control 1106 was given a key with
  // Animate off.
  EXPECT_EQ(State()["keys"].size(), 1u);
}

TEST_F(EditorServerTest, SaveAndExportWriteIntoTheEditorsFolder) {
  const int page = TexturePage(State());
  // A value other than the default of 1.5, so that the scene loaded at the end can be seen to
  // carry the edit.
  ASSERT_EQ(Edit({{"page", page}, {"control", 1100}, {"gesture", "text"}, {"text", "2.5"}})->status,
            200);
  for (const char* path : {"/api/save", "/api/export", "/api/export"}) {
    // The name follows from what is already in the folder: the save leaves one file, so the first
    // export is the PNG, and with two files there the next one is the EXR. A file not yet in place
    // when its request is answered would break this.
    const std::string name = path == std::string("/api/save") ? "sea.lts"
                             : folder.Files().size() == 1     ? "sea.png"
                                                              : "sea.exr";
    const auto r =
        client->Post(path, WithCookie(), json({{"name", name}}).dump(), "application/json");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    // The answer gives the name written, which need not be the name asked for, as the save without
    // an extension shows below.
    EXPECT_EQ(json::parse(r->body), json({{"wrote", name}}));
  }
  // The whole listing is compared, so a temporary file left behind would fail the test as well.
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"sea.exr", "sea.lts", "sea.png"}));
  // A scene's name without an extension gets the scene files' own, as scene save gives it.
  const auto bare = client->Post("/api/save", WithCookie(), json({{"name", "bay"}}).dump(),
                                 "application/json");
  ASSERT_TRUE(bare);
  ASSERT_EQ(bare->status, 200) << bare->body;
  EXPECT_EQ(json::parse(bare->body), json({{"wrote", "bay.lts"}}));
  EXPECT_TRUE(std::filesystem::exists(folder / "bay.lts"));
  // Loads the scene into a plug-in texture of its own, so the value read back can come only from
  // the file and not from the live session.
  PluginTexture saved;
  std::string error;
  ASSERT_TRUE(saved.LoadScene(LUMATIDE_PLUGIN_PATH, (folder / "sea.lts").string(), error)) << error;
  float phase = 0;
  Interval valid = FOREVER;
  saved.Parameters()->GetValue(PARAM_UX_PHASE, 0, phase, valid);
  EXPECT_EQ(phase, 2.5f);
  const PngPicture png = ReadPng((folder / "sea.png").string());
  ASSERT_EQ(png.error, "");
  EXPECT_EQ(png.width, EDITOR_RENDER_SIZE);
  EXPECT_EQ(png.height, EDITOR_RENDER_SIZE);
}

// A link swapped in and out under the name while Save and Export write it: nothing outside
// the folder is ever written. Bounded by its count of requests, not by time.
TEST_F(EditorServerTest, ALinkSwappedInUnderTheNameIsNeverFollowed) {
  // Stands for everything outside the editor's folder. Its files hold known text, so one that was
  // overwritten or emptied shows.
  TempFolder elsewhere;
  std::ofstream(elsewhere / "outside.png") << "kept";
  std::ofstream(elsewhere / "outside.lts") << "kept";
  // Written by the test and read by the swapper's loop, hence atomic.
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop) {
      for (const char* name : {"race.png", "race.lts"}) {
        const std::string link = (folder / name).string();
        // strrchr returns the extension with its dot, so race.png points to outside.png and
        // race.lts to outside.lts.
        const std::string target =
            (elsewhere / (std::string("outside") + std::strrchr(name, '.'))).string();
        // Results are ignored on purpose: symlink fails while a written file has the name, and the
        // unlink after it removes whichever is there, so the next turn can place the link again.
        symlink(target.c_str(), link.c_str());
        unlink(link.c_str());
      }
    }
  });
  // Even turns export and odd ones save, 60 of each, so both ways of writing meet the swapper.
  for (int i = 0; i < 120; ++i) {
    const char* path = i % 2 ? "/api/save" : "/api/export";
    const char* name = i % 2 ? "race.lts" : "race.png";
    const auto r =
        client->Post(path, WithCookie(), json({{"name", name}}).dump(), "application/json");
    ASSERT_TRUE(r);
    // Which status comes back depends on what had the name at that moment, so either will do. The
    // files outside decide the test.
    EXPECT_TRUE(r->status == 200 || r->status == 400) << r->body;
  }
  stop = true;
  // Joined before the files are read, so nothing is moving any more when they are compared.
  swapper.join();
  EXPECT_EQ(elsewhere.Read("outside.png"), "kept");
  EXPECT_EQ(elsewhere.Read("outside.lts"), "kept");
  // A link followed to a name that did not exist would have created a file, which the contents
  // alone would not show.
  EXPECT_EQ(elsewhere.Files(), (std::vector<std::string>{"outside.lts", "outside.png"}));
}

class EditorFileRefusal : public EditorServerTest,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(EditorFileRefusal, NamesThatLeaveTheFolderWriteNothing) {
  // Beside the folder: what an escape would reach.
  const std::filesystem::path outside = folder.Path().parent_path() / "escape.lts";
  TempFolder elsewhere;
  // The link's target does not exist, so a write that followed the link would create kept.lts and
  // show in the listing of elsewhere.
  std::filesystem::create_symlink(elsewhere / "kept.lts", folder / "link.lts");
  // Both requests get each name. For save the .png name, and for export the .lts names, may be
  // refused for their extension already; in either case nothing may be written.
  for (const char* path : {"/api/save", "/api/export"}) {
    const auto r =
        client->Post(path, WithCookie(), json({{"name", GetParam()}}).dump(), "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << path << ": " << r->body;
    EXPECT_FALSE(r->body.empty());
  }
  // The link itself must survive: a refused save may neither replace it nor remove it.
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"link.lts"});
  EXPECT_EQ(elsewhere.Files(), std::vector<std::string>{});
  EXPECT_FALSE(std::filesystem::exists(outside));
}

// The names climb out of the folder, start at the root, go into a subfolder, name no file at all,
// hold a control character or follow a link. An octal escape ends after three digits, so \001 does
// not swallow the b behind it.
INSTANTIATE_TEST_SUITE_P(Names, EditorFileRefusal,
                         ::testing::Values("../escape.lts", "../escape.png", "/tmp/escape.lts",
                                           "sub/escape.lts", "..", ".", "", "a\001b.lts",
                                           "link.lts"));

// Reads an event stream until told to stop, keeping each event's data by its name.
struct Listener {
  // Guards what the stream's thread fills and the test's thread reads. A test that looks into
  // events or pictures directly must hold it too.
  std::mutex mutex;
  std::condition_variable heard;
  std::vector<json> events;    // states
  std::vector<json> pictures;  // renders and previews
  // A piece read from the connection may end in the middle of an event or hold several. The
  // splitter keeps the unfinished rest between calls and hands on whole events.
  EventStreamSplitter stream;
  bool stop = false;

  // Called by the HTTP client for each piece it receives. Returning false makes the client drop
  // the request, so a stop takes effect when the next piece arrives and not at once.
  bool Take(const char* data, std::size_t n) {
    const std::lock_guard lock(mutex);
    stream.Feed(data, n, [this](const std::string& event) {
      // An event without data has nothing to record and is skipped. "data: " is 6 characters long,
      // and what follows it is parsed as one JSON text, so the data has to be on a single line.
      const std::size_t at = event.find("data: ");
      if (at == std::string::npos) return;
      json parsed = json::parse(event.substr(at + 6));
      (event.rfind("event: picture", 0) == 0 ? pictures : events).push_back(std::move(parsed));
    });
    // Wakes waiters after each piece, whether or not it completed an event; WaitFor checks its
    // condition again itself.
    heard.notify_all();
    return !stop;
  }
  // Waits for an event of the kind with the change number; false after a minute without one.
  bool WaitFor(std::uint64_t change, std::vector<json> Listener::*kind = &Listener::events) {
    // kind is a pointer to member that selects the list to search, the states by default. Earlier
    // events stay in the list, so a change heard before the call is found at once.
    std::unique_lock lock(mutex);
    return heard.wait_for(lock, std::chrono::seconds(60), [&] {
      return std::any_of((this->*kind).begin(), (this->*kind).end(),
                         [&](const json& e) { return e["change"] == change; });
    });
  }
};

TEST_F(EditorServerTest, StreamsBeyondTheirCapAreRefusedAndRequestsStillAnswer) {
  std::vector<std::unique_ptr<Listener>> listeners;
  std::vector<std::thread> threads;
  // Opens exactly as many streams as are allowed, so the next one is the first over the cap.
  for (int i = 0; i < MAX_EVENT_STREAMS; ++i) {
    listeners.push_back(std::make_unique<Listener>());
    // The thread gets a plain pointer to its listener. It stays good while the vector grows,
    // because growing moves the unique_ptr and not the Listener behind it.
    threads.emplace_back([this, l = listeners.back().get()] {
      httplib::Client c("127.0.0.1", server.Port());
      c.set_read_timeout(30);
      c.Get("/api/events", WithCookie(),
            [l](const char* d, std::size_t n) { return l->Take(d, n); });
    });
  }
  // A stream begins with the current state, here change 0. Having it from each stream proves that
  // all the places are taken before one more is tried.
  for (auto& l : listeners) ASSERT_TRUE(l->WaitFor(0));
  const auto refused = client->Get("/api/events", WithCookie());
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503);
  // The answer has to tell the user what to do about it, so its text is checked for the word and
  // not just its status.
  EXPECT_NE(refused->body.find("tabs"), std::string::npos);
  // Every stream holds a thread, and the requests still have theirs.
  const auto state = client->Get("/api/state", WithCookie());
  ASSERT_TRUE(state);
  EXPECT_EQ(state->status, 200);
  // The listeners never ask to stop, so it is the server's end that closes the streams and lets
  // the threads finish. TearDown calls Stop once more.
  server.Stop();
  for (std::thread& t : threads) t.join();
}

TEST_F(EditorServerTest, EveryOpenStreamHearsTheSameChange) {
  Listener first, second;
  auto listen = [this](Listener& l) {
    return std::thread([this, &l] {
      httplib::Client c("127.0.0.1", server.Port());
      c.set_read_timeout(10);
      c.Get("/api/events", WithCookie(),
            [&l](const char* d, std::size_t n) { return l.Take(d, n); });
    });
  };
  std::thread a = listen(first), b = listen(second);
  // Both streams must be open before the edit, so that they hear of it as a change and not as the
  // state they start with.
  ASSERT_TRUE(first.WaitFor(0));
  ASSERT_TRUE(second.WaitFor(0));

  const json state = State();
  const json swatch = Control(state, "ColorSwatch");
  const auto picked = Edit({{"page", TexturePage(state)},
                            {"control", swatch["id"]},
                            {"gesture", "pick"},
                            {"color", {10, 20, 30}},
                            {"complete", true}});
  ASSERT_TRUE(picked);
  ASSERT_EQ(picked->status, 200) << picked->body;
  // The pick is the first edit of this session, so its change has number 1.
  EXPECT_TRUE(first.WaitFor(1));
  EXPECT_TRUE(second.WaitFor(1));
  for (Listener* l : {&first, &second}) {
    // The streams are still running and may add an event at any time, so the lock is needed even
    // to look at the last one.
    const std::lock_guard lock(l->mutex);
    EXPECT_EQ(Control(l->events.back(), "ColorSwatch")["color"], json::array({10, 20, 30}));
    l->stop = true;
  }
  // Each stream ends at its next event or when the server stops.
  server.Stop();
  // The listeners are locals that the two threads refer to, so the threads must end before the
  // function does.
  a.join();
  b.join();
}

// The PNG inside a data URL of the page's pictures.
PngPicture FromDataUrl(const json& url) {
  const std::string prefix = "data:image/png;base64,";
  const std::string text = url.is_string() ? url.get<std::string>() : "";
  // A missing or foreign URL comes back as a picture with an error text, so the caller's check of
  // error reports it.
  if (text.rfind(prefix, 0) != 0) return PngPicture{0, 0, 0, 0, 0, {}, "not a PNG data URL"};
  std::string bytes;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text.substr(prefix.size())) {
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // strchr also finds the terminating zero of the alphabet, so a zero character has to be ruled
    // out first.
    const char* at = c ? std::strchr(alphabet, c) : nullptr;
    if (!at) break;  // the padding
    // Each character adds 6 bits, and a byte is taken from the top as soon as 8 are there. Over
    // four characters the count goes 6, 12 to 4, 10 to 2, 8 to 0, which gives three bytes. Bits
    // already used move up and out of the 32, or are masked off below.
    bits = bits << 6 | static_cast<std::uint32_t>(at - alphabet);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return ReadPngBytes(bytes);
}

// Keeps one event stream open through the whole test and looks pictures up by change number. Each
// accepted edit raises that number by one, so the tests can count their requests: the first
// gesture is change 1, the second change 2.
class EditorPicturesTest : public EditorServerTest {
 protected:
  void SetUp() override {
    EditorServerTest::SetUp();
    // An ASSERT that fails in the base SetUp leaves just that function, so without this line a
    // stream would be opened to a server that is not there.
    if (HasFatalFailure()) return;  // no server to listen to
    listening = std::thread([this] {
      httplib::Client c("127.0.0.1", server.Port());
      c.set_read_timeout(60);
      c.Get("/api/events", WithCookie(),
            [this](const char* d, std::size_t n) { return events.Take(d, n); });
    });
  }
  void TearDown() override {
    // The server is stopped first, which ends the stream; joining before that would wait for a
    // request that has no reason to return.
    EditorServerTest::TearDown();
    if (listening.joinable()) listening.join();
  }
  // The render and the preview the stream sent for a change.
  std::pair<PngPicture, PngPicture> Pictures(std::uint64_t change) {
    // The number must match exactly. Pictures of states passed over quickly may be left out, so
    // ask for a change that is followed by a pause, as the newest is.
    EXPECT_TRUE(events.WaitFor(change, &Listener::pictures)) << "no picture of change " << change;
    const std::lock_guard lock(events.mutex);
    for (const json& p : events.pictures) {
      if (p["change"] == change) return {FromDataUrl(p["render"]), FromDataUrl(p["preview"])};
    }
    // Reached when no such picture came. The failure is already recorded, and the empty pictures
    // let the test go on to its own checks.
    return {};
  }
  // The sample picture the stream sent for a change.
  PngPicture Sample(std::uint64_t change) {
    // Render, preview and sample arrive in the same picture event, so this waits for the same
    // change number as Pictures does.
    EXPECT_TRUE(events.WaitFor(change, &Listener::pictures)) << "no picture of change " << change;
    const std::lock_guard lock(events.mutex);
    for (const json& p : events.pictures) {
      if (p["change"] == change) return FromDataUrl(p["sample"]);
    }
    return {};
  }
  json Spinner(const json& edit) {
    // Asks for the state anew at each call, so callers give the gesture alone and the page and id
    // are current.
    const json state = State();
    json e = edit;
    e["page"] = TexturePage(state);
    e["control"] = Control(state, "SpinnerControl")["id"];
    const auto response = Edit(e);
    EXPECT_TRUE(response && response->status == 200) << (response ? response->body : "");
    return response ? json::parse(response->body) : json();
  }

  Listener events;
  std::thread listening;
};

TEST_F(EditorPicturesTest, TheRenderShowsEachStateAndThePreviewFollowsFinishedGestures) {
  // Change 0 is the state the stream opens with, before any edit, and serves as the reference for
  // what follows.
  const auto [render0, preview0] = Pictures(0);
  ASSERT_EQ(render0.error, "");
  ASSERT_EQ(preview0.error, "");
  EXPECT_EQ(render0.width, EDITOR_RENDER_SIZE);
  EXPECT_EQ(preview0.width, EDITOR_PREVIEW_SIZE);

  // Pressed and dragged, not released: the render follows, the viewport keeps its handle.
  Spinner({{"gesture", "press"}});
  Spinner({{"gesture", "drag"}, {"steps", 7}});
  const auto [render2, preview2] = Pictures(2);
  // Change 1 was the press and change 2 the drag, so this picture is taken in mid-gesture.
  EXPECT_NE(render2.samples, render0.samples);
  EXPECT_EQ(preview2.samples, preview0.samples);
  // The release refreshes the editor, which discards the handle: a new preview.
  Spinner({{"gesture", "release"}, {"keep", true}});
  const auto [render3, preview3] = Pictures(3);
  // The release keeps the value the drag had reached, so the render must be the same to the last
  // sample while the preview catches up.
  EXPECT_EQ(render3.samples, render2.samples);
  EXPECT_NE(preview3.samples, preview0.samples);
  // One undo restores both pictures, the preview too.
  const auto undone = client->Post("/api/undo", WithCookie(), "{}", "application/json");
  ASSERT_TRUE(undone && undone->status == 200);
  const auto [render4, preview4] = Pictures(4);
  // Equal samples, not similar ones: undo has to bring back the exact values and not values near
  // them.
  EXPECT_EQ(render4.samples, render0.samples);
  EXPECT_EQ(preview4.samples, preview0.samples);
  const auto redone = client->Post("/api/redo", WithCookie(), "{}", "application/json");
  ASSERT_TRUE(redone && redone->status == 200);
  const auto [render5, preview5] = Pictures(5);
  EXPECT_EQ(render5.samples, render3.samples);
  EXPECT_EQ(preview5.samples, preview3.samples);

  // The render is the texture as the renderer sees it, as a frame buffer stores it.
  std::vector<ColorA> expected(static_cast<std::size_t>(EDITOR_RENDER_SIZE) * EDITOR_RENDER_SIZE);
  // Rendered here from the live map, which after the redo is back in the state of change 3. That
  // is why render3 can be compared with it at this point.
  PlaneRenderer(1).Render(plugin.Map(), 0, EDITOR_RENDER_SIZE, EDITOR_RENDER_SIZE, expected.data());
  // Three samples a pixel, so the picture carries no alpha. Checked before the loop, which would
  // otherwise read past the end.
  ASSERT_EQ(render3.samples.size(), expected.size() * 3);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(render3.samples[3 * i], FrameBufferChannel(expected[i].r)) << "pixel " << i;
    ASSERT_EQ(render3.samples[3 * i + 1], FrameBufferChannel(expected[i].g)) << "pixel " << i;
    ASSERT_EQ(render3.samples[3 * i + 2], FrameBufferChannel(expected[i].b)) << "pixel " << i;
  }
}

// The sample renderer's picture of the texture at time 0 on object, as the page gets it.
void ExpectSampleOf(TextureMap& map, SampleObject object, const PngPicture& got) {
  // A failed ASSERT in here returns from this helper only, and the test that called it goes on.
  ASSERT_EQ(got.error, "");
  ASSERT_EQ(got.width, EDITOR_SAMPLE_SIZE);
  ASSERT_EQ(got.height, EDITOR_SAMPLE_SIZE);
  // Object and sample count are set as the editor uses them and the rest stays at its defaults. A
  // setting the editor changed without this helper following would make the pixels differ.
  SampleSettings settings;
  settings.object = object;
  settings.samples = EDITOR_SAMPLES;
  std::vector<ColorA> expected(static_cast<std::size_t>(EDITOR_SAMPLE_SIZE) * EDITOR_SAMPLE_SIZE);
  SampleRenderer(1).Render(map, 0, settings, EDITOR_SAMPLE_SIZE, EDITOR_SAMPLE_SIZE, expected.data());
  ASSERT_EQ(got.samples.size(), expected.size() * 3);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const float channels[3] = {expected[i].r, expected[i].g, expected[i].b};
    for (int c = 0; c < 3; ++c) {
      ASSERT_EQ(got.samples[3 * i + c], FrameBufferChannel(channels[c], 8, true)) << "pixel " << i;
    }
  }
}

TEST_F(EditorPicturesTest, TheSampleFollowsEveryEditAndTheObjectChosen) {
  const PngPicture sphere0 = Sample(0);
  ExpectSampleOf(plugin.Map(), SampleObject::SPHERE, sphere0);
  // The sphere is chosen before anyone chooses, and the state also lists what may be asked for.
  EXPECT_EQ(State()["sample"], (json{{"object", "sphere"}, {"choices", {"sphere", "plane", "cube"}}}));

  // An edit in the middle of a drag: the sample follows, as the render does.
  Spinner({{"gesture", "press"}});
  Spinner({{"gesture", "drag"}, {"steps", 5}});
  const PngPicture sphere2 = Sample(2);
  EXPECT_NE(sphere2.samples, sphere0.samples);
  Spinner({{"gesture", "release"}, {"keep", true}});
  // Compared with a rendering of the live map after the release, so the sample must show the kept
  // value and not the one the drag began with.
  ExpectSampleOf(plugin.Map(), SampleObject::SPHERE, Sample(3));

  // Choosing the cube is a change of what the tabs show, not of the texture: no undo entry.
  const auto chosen = client->Post("/api/sample", WithCookie(), R"({"object":"cube"})",
                                   "application/json");
  ASSERT_TRUE(chosen && chosen->status == 200);
  EXPECT_EQ(json::parse(chosen->body)["sample"]["object"], "cube");
  // Choosing an object counts as a change and gets number 4, so open pages hear of it although the
  // texture is the same.
  ASSERT_TRUE(events.WaitFor(4));
  {
    const std::lock_guard lock(events.mutex);
    EXPECT_EQ(events.events.back()["sample"]["object"], "cube") << "every tab hears of it";
  }
  // The one entry is the spinner's drag; the choice of the cube has added none.
  EXPECT_EQ(State()["undo"].size(), 1u);
  ExpectSampleOf(plugin.Map(), SampleObject::CUBE, Sample(4));
}

TEST_F(EditorPicturesTest, AStormOfEditsIsPicturedAtItsNewestStateOnly) {
  // Waits for the first picture so that the stream is known to be running before the burst begins.
  ASSERT_TRUE(events.WaitFor(0, &Listener::pictures));
  constexpr int EDITS = 60;
  // Each text gesture is one change, so the 60 edits are changes 1 to 60.
  for (int i = 1; i <= EDITS; ++i) Spinner({{"gesture", "text"}, {"text", std::to_string(i)}});
  // Pictures in between may be missing, but the last state must be pictured, or the page would go
  // on showing an older one.
  ASSERT_TRUE(events.WaitFor(EDITS, &Listener::pictures));
  const std::lock_guard lock(events.mutex);
  // Never an older state after a newer one, and the burst did not queue a render per edit.
  for (std::size_t i = 1; i < events.pictures.size(); ++i) {
    // Strictly greater, so the same state pictured twice fails as well as an older one that comes
    // late.
    EXPECT_GT(events.pictures[i]["change"], events.pictures[i - 1]["change"]);
  }
  // Changes 0 to 60 are 61 states, and fewer than 60 pictures means that at least two of them were
  // passed over.
  EXPECT_LT(events.pictures.size(), static_cast<std::size_t>(EDITS));
  events.stop = true;
}
}  // namespace

namespace {
// The undo entries refer to the texture and its maps, whose code the plug-in's library holds:
// the session lets go of them all when it ends, before its plug-in is unloaded.
TEST(EditorSessionEnd, LeavesNoUndoEntryToOutliveThePlugin) {
  // The history belongs to the process, so entries of earlier tests would spoil the exact lists
  // compared below.
  UndoStack::Instance().Clear();
  TempFolder folder;
  std::string error;
  // Declared outside the inner block, so the plug-in is still loaded when the session ends and can
  // let go of objects whose code is in it.
  PluginTexture plugin;
  ASSERT_TRUE(plugin.Load(LUMATIDE_PLUGIN_PATH, error)) << error;
  {
    EditorSession session(plugin, folder.Path().string());
    ASSERT_TRUE(session.Open(error)) << error;
    // Works on the session directly, without a server, so the last page is found here by the same
    // count that TexturePage makes.
    const int page = static_cast<int>(session.State()["pages"].size()) - 1;
    json reply;
    ASSERT_EQ(session.Apply({{"page", page}, {"control", 1136}, {"gesture", "click"}}, reply), "");
    ASSERT_EQ(session.Apply({{"gesture", "choose"}, {"slot", 1}, {"map", "checker"}}, reply), "");
    // Makes sure that there is an entry to lose: the empty list after the block then comes from
    // the session's end and not from a choice that left none.
    EXPECT_EQ(UndoStack::Instance().EntryNames(), std::vector<std::string>{"Assign Map"});
  }
  EXPECT_EQ(UndoStack::Instance().EntryNames(), std::vector<std::string>{});
}
}  // namespace
