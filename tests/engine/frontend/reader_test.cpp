#include <random>

#include "base/library_cipher.h"
#include "tests/engine/frontend/netlist_fixture.h"

namespace vorna {
namespace {

using Reader = NetlistTest;

TEST_F(Reader, JoinsLinesAndDropsComments) {
    // The continuation `+ 3k4` still reaches R1 across the comment between them, and 3k4 reads as
    // 3400. GND becomes node 0, and the two bytes before F are a UTF-8 micro sign, hence 1e-06.
    // They end their string literal because a following F would be taken as another digit of the
    // hex escape.
    const Deck deck = Read(
        "* comment\r\n  $ another\r\nR1 in OUT ; trailing\r\n# between\r\n+ 3k4\r\n"
        "*!Wendril: C1 out GND 1\xC2\xB5"
        "F\n,param a=2\n.. param b 3\nR\xA7load d(1) d[2] {a*b}\n"
        ".END\nR9 after end 1\n");
    EXPECT_EQ(deck.title, "title");
    EXPECT_EQ(Flat(deck),
              "r1 in out | resistance 3400\nc1 out 0 | capacitance 1e-06\n"
              "load d(1) d[2] | resistance 6");
}

// Every file that must lose sets its parameter to 9, so a wrong choice shows in its own digit: a=1
// comes from beside outer.inc, b=2 from cmp, c=3 from sub and d=4 from beside the netlist, giving
// 1000+200+30+4 = 1234. c.inc lies in cmp as well, yet `.include` takes the one in sub. The path
// is also written with a backslash and other capitals than the file's.
TEST_F(Reader, SearchesBesideTheFileThenLibrariesThenSubcircuitsThenTheNetlist) {
    settings.librarySearchDir = files / "cmp";
    settings.subcircuitSearchDir = files / "sub";
    files.Write("parts/outer.inc", ".lib a.lib\n.lib b.lib\n.include c.inc\n.include d.inc\n");
    files.Write("parts/a.lib", ".param a=1");
    files.Write("cmp/a.lib", ".param a=9");
    files.Write("cmp/b.lib", ".param b=2");
    files.Write("sub/b.lib", ".param b=9");
    files.Write("cmp/c.inc", ".param c=9");
    files.Write("sub/c.inc", ".param c=3");
    files.Write("c.inc", ".param c=9");
    files.Write("d.inc", ".param d=4");
    EXPECT_EQ(Flat(Read(".inc PARTS\\Outer.inc\nR1 a 0 {1000*a+100*b+10*c+d}")),
              "r1 a 0 | resistance 1234");
}

// Section slow sets r=4 and takes c=5 from common.lib, so r*c is 20; had section fast been read
// instead, r=1 would give 5. The stray R7 and the `.tran` in common.lib must leave no trace in the
// deck.
TEST_F(Reader, LibrariesGiveOnlyDefinitionsAndOnlyTheNamedSection) {
    files.Write("my parts/common.lib", ".param c=5\nR7 stray 0 1\n.tran 1\n");
    files.Write(
        "my parts/corners.lib",
        ".lib fast\n.param r=1\n.endl\n.lib slow\n.lib common.lib\n.param r=4\n.endl slow\n");
    for (const char* card :
         {".lib my parts/corners.lib SLOW", ".lib \"my parts/corners.lib\" slow"}) {
        const Deck deck = Read(card + std::string("\nR1 a 0 {r*c}"));
        EXPECT_EQ(Flat(deck), "r1 a 0 | resistance 20");
        EXPECT_FALSE(deck.analysis);
    }
    // Within a subcircuit the library's parameters serve that subcircuit's own elements.
    EXPECT_EQ(Flat(Read("X1 a s\n.subckt s p\n.lib my parts/common.lib\nR1 p 0 {c}\n.ends")),
              "x1:r1 a 0 | resistance 5");
}

TEST_F(Reader, EndsMayNameTheSubcircuitThatItCloses) {
    EXPECT_EQ(Flat(Read("X1 a s\n.subckt s p\n.subckt t q\nR1 q 0 1\n.ends T\nX1 p t\n.ends S")),
              "x1:x1:r1 a 0 | resistance 1");
}

TEST_F(Reader, ABadSubcircuitMattersOnlyWhenItIsUsed) {
    files.Write("x.lib", ".subckt bad p\n.param a={1+\n.ends\n.subckt misnamed p\n.ends bad\n");
    EXPECT_TRUE(ContainsNoCase(Refusal(".lib x.lib\nX1 a misnamed"), "x.lib\", line 5"));
    EXPECT_EQ(Refusal(".lib x.lib\nR1 a 0 1"), "(accepted)");
    EXPECT_TRUE(ContainsNoCase(Refusal(".lib x.lib\nX1 a bad"), "x.lib\", line 2"));
}

TEST_F(Reader, AddressesAreFetchedByTheHost) {
    files.Write("downloaded.lib", ".param r=7");
    EXPECT_EQ(Flat(Read(".lib HTTP://example.org/x.lib\nR1 a 0 {r}")), "r1 a 0 | resistance 7");
    // Comparing the whole list also proves that the address was asked for just once, with its
    // capitals kept.
    EXPECT_EQ(heard, std::vector<std::string>{"download HTTP://example.org/x.lib"});
}

TEST_F(Reader, EncipheredCardsAreUsedButNeverShown) {
    settings.libraryKey = "key";
    files.Write("secret.lib", EncipherLibraryText(".subckt s p\nRsecret p 0 4711\n.secret\n.ends\n"
                                                  ".subckt broken p\nRsecret p\n.ends\n",
                                                  "key"));
    // The deck itself holds the real values, since the circuit has to work; only text meant for
    // the user hides them.
    EXPECT_EQ(Flat(Read(".lib secret.lib\nX1 a s\nR1 a 0 {2*3}\n.options list")),
              "x1:rsecret a 0 | resistance 4711\nr1 a 0 | resistance 6");
    // The plain R1 must be listed, or the absence of the enciphered cards below would prove
    // nothing.
    EXPECT_TRUE(Logged("r1 a 0 resistance=6\n"));
    EXPECT_FALSE(Logged("rsecret") || Logged("4711") || Logged(" .secret"));
    EXPECT_FALSE(ContainsNoCase(Refusal(".lib secret.lib\nX1 a broken"), "rsecret"));
    settings.libraryKey = "another";
    EXPECT_TRUE(ContainsNoCase(Refusal(".lib secret.lib"), "line 2"));
}

TEST_F(Reader, AnErrorQuotesTheFileTheLineAndTheCard) {
    // The joined card is quoted whole but located by its first line: title 1, blank 2, comment 3,
    // R1 on 4.
    EXPECT_EQ(Refusal("\n* comment\nR1 a 0\n+ {nosuch}"),
              "Undefined parameter \"nosuch\"\n    in \"" + (files / "deck.cir").string() +
                  "\", line 4:\n    R1 a 0 {nosuch}");
}

std::string Repeated(std::string_view piece, int count) {
    std::string text;
    while (count-- > 0) text += piece;
    return text;
}

/// Cards 1 to `count`, in which {0} is the card's number and {1} the next one's.
std::string Chain(std::string_view card, int count) {
    // The pattern is known only at run time, hence fmt::runtime, and a literal brace must be
    // doubled: `.param p{0}={{p{1}+1}}` gives `.param p1={p2+1}` first. The last card refers to
    // number count+1, which the caller defines or leaves undefined.
    std::string text;
    for (int i = 1; i <= count; ++i) text += fmt::format(fmt::runtime(card), i, i + 1);
    return text;
}

TEST_F(Reader, RefusesBadInputWithAMessage) {
    files.Write("ping.inc", ".include pong.inc");
    files.Write("pong.inc", ".include ping.inc");
    // The explicit length keeps the NUL and what follows it; the literal alone would end at the
    // NUL.
    files.Write("binary.inc", std::string("R1\0a", 4));
    // Each message is only a part of the expected text. The long chains of subcircuits and
    // parameters end in an undefined name, so the depth limit has to strike before that name is
    // looked up. The chain of 60 functions doubles at every level, so f1 would expand to 2^60
    // calls of f61 and must be refused while it grows.
    const std::pair<std::string, const char*> cases[] = {
        {".include ping.inc", "Circular include"},
        {".include nowhere.inc", "Could not open include file \"nowhere.inc\""},
        {".lib ping.inc typical", "no section \"typical\""},
        {".endl", "without"},
        {".ends", "without"},
        {".subckt s a\nR1 a 0 1", "Missing \".ends\""},
        {"X1 a s\n.subckt s p\n.ends t", "\".ends t\" does not close \".subckt s\""},
        {"X1 a nosuch", "Unknown subcircuit"},
        {"X1 a b s\n.subckt s p\n.ends", "has 1 pins"},
        {"X1 a s\n.subckt s p\nX1 p t\n.ends\n.subckt t p\nX1 p s\n.ends", "calls itself"},
        {"X1 a s1\n" + Chain(".subckt s{0} p\nX1 p s{1}\n.ends\n", 5000), "nested too deeply"},
        {".param a={b} b={a}", "depends on itself"},
        {Chain(".param p{0}={{p{1}+1}}\n", 50000), "nested too deeply"},
        {".func f(x) {f(x)}\nR1 a 0 {f(1)}", "recursive"},
        {Chain(".func f{0}(x) {{f{1}(x)+f{1}(x)}}\n", 60) + ".func f61(x) x\nR1 a 0 {f1(1)}",
         "too large"},
        {"R1 a 0 {" + Repeated("(", 100000) + "1" + Repeated(")", 100000) + "}", "too deeply"},
        {"R1 a 0 {1" + Repeated("**1", 100000) + "}", "too long"},
        {"R1 a 0 " + Repeated("{", 100000), "too deeply"},
        {"R1 a 0 {1+2", "Missing \"}\""},
        {"R1 a 0 {1/0}", "no finite"},
        {"R1 a 0 {sqrt(-1)}", "no finite"},
        {"R1 a 0 {V(a)}", "constant"},
        {"R1 a 0 {max(1)}", "Wrong number of arguments"},
        {"B1 a 0 v=nosuch(1)", "Unknown function"},
        {"R1 a 0 1\nr1 b 0 1", "Duplicate element name \"R1\""},
        {"R1 a", "Missing node"},
        {"N1 a b", "Unknown kind of element"},
        {"K1 L1 1", "two inductors"},
        {"M1 d g s m\n.model m nmos", "Missing bulk node"},
        {"Y1 a r b 0 m\n.model m txl", "must be ground"},
        {"D1 a 0 m\n.model m ako:m d", "Circular"},
        {"D1 a 0 m\n.model m ako:q d\n.model q npn", "AKO syntax error"},
        {"V1 a 0 PWL repeat for 1e9 0 0 1 1 endrepeat", "too many points"},
        {".tran 0", "Stop time must be positive."},
        {".tran 1 sideways", "Unexpected \"sideways\""},
        {".tran 1\n.ac list 1", "More than one analysis"},
        {".ac dec 10 0 1k", "can't reach zero"},
        {".dc V1 0 1 0", "must not be zero"},
        {".dc V1 0 1 1e-15", "too many points"},
        {".step V1 0 1 1", "no independent source"},
        {Chain(".step param p{0} list 1 2\n", 4), "At most three"},
        {std::string("R1\0a", 4), "not a text file"},
        {"\n.include binary.inc", "text file.\n    in"},
    };
    for (const auto& [cards, message] : cases) {
        // Input that is wrongly accepted yields "(accepted)", which contains none of the messages
        // and so fails too.
        const std::string refusal = Refusal(cards);
        EXPECT_NE(refusal.find(message), kNotFound) << cards.substr(0, 80) << "\n" << refusal;
    }
}

TEST_F(Reader, ALongFlatSumIsOrdinaryInput) {
    // One plus 100000 further ones makes 100001. As many `**` are refused above, so the limits
    // there must not catch a plain sum.
    EXPECT_EQ(Flat(Read("R1 a 0 {1" + Repeated("+1", 100000) + "}")), "r1 a 0 | resistance 100001");
}

TEST_F(Reader, DamagedNetlistsNeverCrash) {
    const std::string sound =
        ".param a=1 b={f(a)}\n.func f(x) {table(x,0,1,2,3)}\nX1 n s params: r=2\n"
        ".subckt s p r=1\nR1 p 0 {r}\nQ1 p 0 0 [x] q 2\n.ic V(p)=1\n.ends\n.model q npn(level=1)\n"
        "E1 n 0 poly(2) a 0 b 0 1 2 3\nK1 L1 L2 1\nV1 a 0 PWL repeat for 2 0 0 1 1 endrepeat\n"
        "P1 a 0 b 0 c\n.model c cpl\n.step npn q(bf) list 1 2\n.dc oct V1 1 8 1\n.save V(a,b) n\n"
        ".meas dc m FIND V(a) AT {a}\n.options list temp=3\n";
    // Were the undamaged deck refused already, the damaged ones might all stop at that same error
    // and test little.
    ASSERT_EQ(Refusal(sound), "(accepted)");
    constexpr std::string_view kDamage = "{}()'\"=,.+:[]\n 0x\xA7\xC5\x01";
    // The fixed seed lets a failing round be repeated with the same build.
    std::mt19937 random(1);
    for (int round = 0; round < 1000; ++round) {
        std::string cards = sound;
        for (int hit = 0; hit < 3; ++hit) {
            // Replaces zero to three characters by one, so a hit inserts, overwrites or shortens.
            // The position is always below the current size, as `replace` requires, and a count
            // that runs past the end is cut there.
            cards.replace(random() % cards.size(), random() % 4, 1,
                          kDamage[random() % kDamage.size()]);
        }
        // Refused and accepted both pass, because Refusal catches EngineError itself; any other
        // exception fails the round and prints its cards.
        EXPECT_NO_THROW(Refusal(cards)) << cards;
    }
}

}  // namespace
}  // namespace vorna
