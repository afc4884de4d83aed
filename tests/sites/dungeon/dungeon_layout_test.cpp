/*
 * Checks the prefab modules and the rules that join them into a layout. A catalogue row gives a
 * module's sockets and floor in its own coordinates, MakeDungeonModule turns and moves the sockets
 * into the world, and ConnectModules links two modules where a pair of sockets meets.
 * ComputeDepths then numbers the linked modules, and Validate reports the first fault it meets as
 * a message. Directions count quarter turns: 0 is -z, 1 is +x, 2 is +z and 3 is -x.
 */
#include <gtest/gtest.h>

#include <string>

#include "sites/dungeon/dungeon_layout.h"

namespace vantrel {
namespace {

using K = DungeonModuleKind;

TEST(DungeonModules, CatalogueRowsHaveTheirSocketsAndStrips) {
    const DungeonModuleDefinition& corner = DungeonModuleCatalogue(2);
    EXPECT_EQ(corner.name, "Corner corridor");
    ASSERT_EQ(corner.sockets.size(), 2u);
    EXPECT_EQ(corner.sockets[0].direction, 0);
    EXPECT_EQ(corner.sockets[0].z, -10.0f);
    EXPECT_EQ(corner.sockets[1].direction, 1);
    EXPECT_EQ(corner.sockets[1].x, 10.0f);
    // Main rectangle, then one strip per socket.
    ASSERT_EQ(corner.floorRects.size(), 3u);
    // The rectangle runs min x, min z, max x, max z: the strip of the +x socket goes from the
    // centre to the edge at 10 and is 3.5 wide.
    EXPECT_EQ(corner.floorRects[2], (FloorRect{0, -1.75f, 10, 1.75f}));

    const DungeonModuleDefinition& terminal = DungeonModuleCatalogue(10);
    ASSERT_EQ(terminal.floorRects.size(), 3u);
    EXPECT_EQ(terminal.floorRects.back(), (FloorRect{-9, -3, 9, 3}));

    const DungeonModuleDefinition& lift = DungeonModuleCatalogue(11);
    ASSERT_EQ(lift.sockets.size(), 2u);
    EXPECT_EQ(lift.sockets[1].connector, DungeonConnector::Vertical);
    EXPECT_EQ(lift.sockets[1].direction, kDirectionDown);
    // Half of the 16 between levels, so that this socket meets that of a lift one level further
    // down.
    EXPECT_EQ(lift.sockets[1].y, -8.0f);

    EXPECT_THROW(DungeonModuleCatalogue(13), std::out_of_range);
}

TEST(DungeonModules, QuarterTurns) {
    struct Case {
        int32_t r;
        float x, z;
    };
    // One turn maps (x, z) to (-z, x), so (1, 2) goes to (-2, 1), then (-1, -2), then (2, -1).
    // Five turns wrap round to one.
    for (const Case& c : {Case{0, 1, 2}, Case{1, -2, 1}, Case{2, -1, -2}, Case{3, 2, -1}, Case{5, -2, 1}}) {
        float x = 1, y = 7, z = 2;
        RotateQuarterTurns(x, y, z, c.r);
        EXPECT_EQ(x, c.x) << c.r;
        EXPECT_EQ(z, c.z) << c.r;
        EXPECT_EQ(y, 7.0f);
    }
}

TEST(DungeonModules, MadeModulesTurnTheirSockets) {
    // A corner turned once has sockets facing +x and +z.
    const DungeonModule m = MakeDungeonModule(K::CornerCorridor, {20, -16, 0}, 1, 1, 4, true);
    // The id is the module's index plus one.
    EXPECT_EQ(m.id, 5);
    // Depth stays -1 until ComputeDepths runs on the finished layout.
    EXPECT_EQ(m.depth, -1);
    EXPECT_TRUE(m.floorRects.empty());
    ASSERT_EQ(m.sockets.size(), 2u);
    EXPECT_EQ(m.sockets[0].direction, 1);
    // The first socket starts at (0, -10); one turn takes it to (10, 0), and the module's x of 20
    // makes that 30. The second goes from (10, 0) to (0, 10).
    EXPECT_FLOAT_EQ(m.sockets[0].x, 30.0f);
    EXPECT_FLOAT_EQ(m.sockets[0].y, -16.0f);
    EXPECT_EQ(m.sockets[1].direction, 2);
    EXPECT_FLOAT_EQ(m.sockets[1].z, 10.0f);
}

TEST(DungeonModules, NeighboursLinkOnlyWhenSocketsMeet) {
    DungeonLayout layout;
    layout.modules.push_back(MakeDungeonModule(K::StraightCorridor, {0, 0, 0}, 0, 1, 0, false));  // faces +-x
    layout.modules.push_back(MakeDungeonModule(K::StraightCorridor, {20, 0, 0}, 0, 1, 1, false));
    // This corridor's near end lies at x -10.002, while module 0 ends at -10.
    layout.modules.push_back(MakeDungeonModule(K::StraightCorridor, {-20.002f, 0, 0}, 0, 3, 2, false));
    EXPECT_TRUE(layout.ConnectModules(0, 1));
    // A link is written on both sides: each socket of the pair holds the index of the other
    // module.
    EXPECT_EQ(layout.modules[0].sockets[0].direction, 1);
    EXPECT_EQ(layout.modules[0].sockets[0].target, 1);
    EXPECT_EQ(layout.modules[1].sockets[1].target, 0);
    // The used pair is never taken again.
    EXPECT_FALSE(layout.ConnectModules(0, 1));
    EXPECT_FALSE(layout.ConnectModules(0, 2));  // 0.002 too far

    // Lifts link through their vertical sockets at y = -16 n - 8.
    DungeonLayout lifts;
    // The upper lift's vertical socket lies at -16 - 8 = -24 and the lower one's at -32 + 8 = -24.
    // Their different rotations do not matter to a vertical link.
    lifts.modules.push_back(MakeDungeonModule(K::DescendingLift, {40, -16, 20}, 1, 0, 0, true));
    lifts.modules.push_back(MakeDungeonModule(K::AscendingLift, {40, -32, 20}, 2, 2, 1, true));
    EXPECT_TRUE(lifts.ConnectModules(0, 1));
    EXPECT_EQ(lifts.modules[0].sockets[1].target, 1);
    EXPECT_FLOAT_EQ(lifts.modules[1].sockets[1].y, -24.0f);
}

TEST(DungeonModules, SocketsMateRules) {
    DungeonSocket a;
    a.direction = 1;
    DungeonSocket b = a;
    b.direction = 3;
    EXPECT_TRUE(SocketsMate(a, b));
    // Each case starts again from the good partner b, so a single property is wrong at a time.
    DungeonSocket c = b;
    c.width = 3.6f;
    EXPECT_FALSE(SocketsMate(a, c));
    c = b;
    c.connector = DungeonConnector::Vertical;
    EXPECT_FALSE(SocketsMate(a, c));
    c = b;
    c.direction = 1;
    EXPECT_FALSE(SocketsMate(a, c));
    c = b;
    // 0.0011 and 0.0009 lie either side of the allowed gap of 0.001.
    c.y = 0.0011f;
    EXPECT_FALSE(SocketsMate(a, c));
    c.y = 0.0009f;
    EXPECT_TRUE(SocketsMate(a, c));
}

// A three-module chain: entrance, corridor, terminal chamber.
DungeonLayout Chain() {
    DungeonLayout layout;
    layout.modules.push_back(MakeDungeonModule(K::Entrance, {0, 0, 0}, 0, 0, 0, true));
    layout.modules.push_back(MakeDungeonModule(K::StraightCorridor, {0, 0, -20}, 0, 0, 1, true));
    layout.modules.push_back(MakeDungeonModule(K::TerminalChamber, {0, 0, -40}, 0, 0, 2, true));
    EXPECT_TRUE(layout.ConnectModules(0, 1));
    EXPECT_TRUE(layout.ConnectModules(1, 2));
    // Runs after the links are made, because depth is counted along them from the entrance; the
    // chamber two links away gets 2. Tail and main path are then set by hand.
    layout.ComputeDepths();
    layout.tail = 2;
    layout.mainPath = {0, 1, 2};
    return layout;
}

TEST(DungeonLayoutValidate, AcceptsAChainAndNamesEachFault) {
    // The old text shows that a successful Validate clears the message.
    std::string message = "stale";
    DungeonLayout good = Chain();
    EXPECT_TRUE(good.Validate(message));
    EXPECT_TRUE(message.empty());
    EXPECT_EQ(good.modules[2].depth, 2);

    struct Case {
        const char* expected;
        void (*breakIt)(DungeonLayout&);
    };
    // The cases change as little as they can, so that no earlier check hides the expected message.
    // Moving a socket by 0.01 breaks the 0.001 tolerance, and the path {0, 2} leaves out the
    // corridor that joins its two ends.
    const Case cases[] = {
        {"Missing Top or Tail", [](DungeonLayout& l) { l.tail = 1; }},
        {"Missing Top or Tail", [](DungeonLayout& l) { l.modules.clear(); }},
        {"Invalid socket target", [](DungeonLayout& l) { l.modules[0].sockets[0].target = 9; }},
        {"Unpaired or misaligned socket", [](DungeonLayout& l) { l.modules[1].sockets[1].target = -1; }},
        {"Unpaired or misaligned socket", [](DungeonLayout& l) { l.modules[1].sockets[0].z += 0.01f; }},
        {"Invalid identity, connectivity or terminal depth", [](DungeonLayout& l) { l.modules[1].id = 7; }},
        {"Invalid identity, connectivity or terminal depth", [](DungeonLayout& l) { l.modules[2].depth = 5; }},
        {"Overlapping module volumes",
         [](DungeonLayout& l) {
             // A dead end squeezed between the corridor and the chamber,
             // linked by a mated pair so that only the overlap is wrong.
             l.modules.push_back(MakeDungeonModule(K::DeadEnd, {0, 0, -30}, 0, 0, 3, false));
             // The dead end's own sockets go, since an unlinked or misplaced one could fail an
             // earlier check.
             l.modules[3].sockets.clear();
             DungeonSocket s;
             s.z = -25;
             s.direction = 1;
             s.target = 3;
             l.modules[1].sockets.push_back(s);
             s.direction = 3;
             s.target = 1;
             l.modules[3].sockets.push_back(s);
             // The new module hangs off the corridor at depth 1, so 2 keeps the depths right. Its
             // centre at z -30 is 10 from both neighbours, where 20 is needed.
             l.modules[3].depth = 2;
         }},
        {"Unpaired vertical connector",
         [](DungeonLayout& l) {
             DungeonSocket s;
             s.connector = DungeonConnector::Vertical;
             s.direction = kDirectionDown;
             // No module holds the other half of this socket, and its target is left unset.
             l.modules[1].sockets.push_back(s);
         }},
        {"Broken main path", [](DungeonLayout& l) { l.mainPath = {0, 2}; }},
    };
    for (const Case& c : cases) {
        // A fresh chain for each case keeps faults from adding up.
        DungeonLayout bad = Chain();
        c.breakIt(bad);
        EXPECT_FALSE(bad.Validate(message)) << c.expected;
        EXPECT_EQ(message, c.expected);
    }
}

}  // namespace
}  // namespace vantrel
