/*
 * Checks that resetting a workspace and running the view commands leave the expected state behind.
 * Each test builds its own Workspace and calls ResetWorkspace first, so the numbers it expects
 * start from the reset defaults, such as zoom 5, rotation speed 1 and origin (257, 193). The
 * commands then change that one object in place, and the tests read the result back from its
 * settings and view. Some tests write a setting directly to reach a limit without stepping there.
 */
#include <gtest/gtest.h>

#include "model/workspace.h"
#include "shell/view_commands.h"

namespace orv {
namespace {

TEST(Workspace, ResetRestoresDefaultsAndKeepsKeptFields) {
  Workspace ws;
  ResetWorkspace(ws);
  // The reset takes the paper colour from this field, which is why settings.paper_colour must read
  // 6 afterwards although it is never set here.
  ws.remembered_paper_colour = 6;
  Settings& s = ws.settings;
  // Every value differs from the default expected below, so a field the reset skipped would show
  // up. s is a reference into ws and sees the reset values without being fetched again.
  s.a = 4.2; s.alpha = 60; s.zoom = 17; s.rotation_speed = 9; s.stereo = true; s.reciprocal = true;
  s.higher_dimensional = true; s.internal_space = false; s.external_space = true; s.dimension = 6;
  s.transformation_matrix = 7; s.operator_count = 24; s.inversion_centre = true; s.lattice_matrix = 2;
  ws.lattice.direct_basis[0][0] = 3.5;
  ws.view.origin_x = 7; ws.files.vector_file_name = "x.vec"; ws.files.save_as_name = "y.vec";
  ws.files.print_file_name = "A.PS"; ws.files.polyhedra_file_name = "p.phd"; ws.lattice.external_index = {3, 2, 1};
  ws.operators.names[5] = "x,y,z"; ws.operators.selected[5] = false;
  ws.store.vectors.push_back(VectorNode{});
  ws.store.connections.push_back(ConnectionNode{});

  ResetWorkspace(ws);

  EXPECT_EQ(s.a, 1.0); EXPECT_EQ(s.alpha, 90.0); EXPECT_EQ(s.zoom, 5); EXPECT_EQ(s.rotation_speed, 1);
  EXPECT_FALSE(s.stereo); EXPECT_FALSE(s.reciprocal); EXPECT_FALSE(s.higher_dimensional);
  EXPECT_TRUE(s.internal_space); EXPECT_FALSE(s.external_space); EXPECT_EQ(s.dimension, 3);
  EXPECT_EQ(s.lattice_matrix, 13); EXPECT_EQ(ws.view.origin_x, 257); EXPECT_EQ(ws.view.origin_y, 193);
  EXPECT_EQ(ws.files.vector_file_name, "new.vec"); EXPECT_EQ(ws.files.save_as_name, ""); EXPECT_EQ(ws.files.current_data_name, "new.vec");
  EXPECT_EQ(ws.vector_count(), 0); EXPECT_EQ(ws.connection_count(), 0);
  EXPECT_EQ(ws.operators.names[5], ""); EXPECT_TRUE(ws.operators.selected[5]);
  EXPECT_EQ(ws.colour_names[13], "lightmagenta");
  // kept
  EXPECT_EQ(s.paper_colour, 6);
  EXPECT_EQ(s.transformation_matrix, 7); EXPECT_EQ(s.operator_count, 24); EXPECT_TRUE(s.inversion_centre);
  EXPECT_EQ(ws.lattice.direct_basis[0][0], 3.5); EXPECT_EQ(ws.files.print_file_name, "A.PS");
  EXPECT_EQ(ws.files.polyhedra_file_name, "p.phd"); EXPECT_EQ(ws.lattice.external_index[0], 3);
}

TEST(ViewCommands, SpeedRescalesRunningIncrements) {
  Workspace ws;
  ResetWorkspace(ws);
  ws.settings.rotation_speed = 3;
  StartRotation(ws, RotationAxis::Vertical, 1);  // about the vertical axis, backwards
  // Each unit of speed is worth 0.2, and button state 1 turns backwards: 3 * 0.2 with a minus sign
  // gives -0.6.
  EXPECT_DOUBLE_EQ(ws.view.rotation_increment[2], -0.6);
  ASSERT_TRUE(SpeedUp(ws));
  EXPECT_EQ(ws.settings.rotation_speed, 4);
  // A speed change acts on a rotation already running and keeps its direction: 4 * 0.2 gives -0.8,
  // while the two idle axes stay at 0.
  EXPECT_DOUBLE_EQ(ws.view.rotation_increment[2], -0.8);
  EXPECT_EQ(ws.view.rotation_increment[0], 0.0);
  EXPECT_EQ(ws.view.rotation_increment[1], 0.0);
  // The speed runs from 1 to 255. A step past either end returns false and leaves the value alone.
  ws.settings.rotation_speed = 1;
  EXPECT_FALSE(SpeedDown(ws));
  EXPECT_EQ(ws.settings.rotation_speed, 1);
  ws.settings.rotation_speed = 255;
  EXPECT_FALSE(SpeedUp(ws));
  EXPECT_EQ(ws.settings.rotation_speed, 255);
}

TEST(ViewCommands, RotationNeedsAButtonState) {
  // axis is the slot of rotation_increment that must change: 1 for Horizontal, 2 for Vertical, 0
  // for ScreenPlane. Button state 2 gives plus and 1 gives minus, at the reset speed of 1.
  struct Case { RotationAxis about; int buttons, axis; double want; } cases[] = {
      {RotationAxis::Horizontal, 2, 1, 0.2}, {RotationAxis::Horizontal, 1, 1, -0.2},
      {RotationAxis::Vertical, 2, 2, 0.2}, {RotationAxis::ScreenPlane, 1, 0, -0.2}};
  for (const Case& c : cases) {
    Workspace ws;
    ResetWorkspace(ws);
    StartRotation(ws, c.about, c.buttons);
    EXPECT_TRUE(ws.settings.rotating);
    // The two other slots must stay 0, so a command that also touched a wrong axis fails.
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(ws.view.rotation_increment[k], k == c.axis ? c.want : 0.0) << c.axis;
  }
  Workspace ws;
  ResetWorkspace(ws);
  // With button state 0 no rotation starts.
  StartRotation(ws, RotationAxis::Horizontal, 0);
  EXPECT_FALSE(ws.settings.rotating);
  StartRotation(ws, RotationAxis::ScreenPlane, 2);
  StopRotation(ws);
  EXPECT_FALSE(ws.settings.rotating);
  EXPECT_EQ(ws.view.rotation_increment[0], 0.0);
}

TEST(ViewCommands, ZoomBoundsAndPaperCycle) {
  Workspace ws;
  ResetWorkspace(ws);
  ws.settings.zoom = 50;
  EXPECT_FALSE(ZoomIn(ws));
  EXPECT_EQ(ws.settings.zoom, 50);
  ws.settings.zoom = 1;
  EXPECT_FALSE(ZoomOut(ws));
  EXPECT_TRUE(ZoomIn(ws));
  EXPECT_EQ(ws.settings.zoom, 2);
  // Sixteen colours in a ring: from 0 the steps give 1 to 15, and the sixteenth returns to 0.
  for (int k = 1; k <= 16; ++k) {
    NextPaperColour(ws);
    EXPECT_EQ(ws.settings.paper_colour, k % 16);
  }
  EXPECT_EQ(ws.remembered_paper_colour, 0);
  // One step on to colour 1, so that the value kept by the reset can be told from 0.
  NextPaperColour(ws);
  ResetWorkspace(ws);
  EXPECT_EQ(ws.settings.paper_colour, 1);  // survives "NEW"
}

TEST(ViewCommands, KeyTable) {
  // Digits 1 to 3 and 4 to 6 give the same three commands (9, 7, 8) and differ only in the button
  // state, 1 or 2.
  struct Case { int key, command, buttons; } cases[] = {
      {' ', 10, 0}, {'0', 10, 0}, {'+', 6, 0}, {'-', 5, 0}, {'1', 9, 1}, {'2', 7, 1}, {'3', 8, 1},
      {'4', 9, 2}, {'5', 7, 2}, {'6', 8, 2}, {'I', 11, 0}, {'O', 12, 0}, {'S', 14, 0}, {'V', 15, 0},
      {'N', 16, 0}, {'C', 17, 0}, {'B', 18, 0}, {'Q', 42, 0}, {27, 42, 0}};
  for (const Case& c : cases) {
    Command command = Command{42};
    int buttons = 0;
    EXPECT_FALSE(ApplyKeyTable(c.key, command, buttons));
    EXPECT_EQ(Code(command), c.command) << c.key;
    EXPECT_EQ(buttons, c.buttons) << c.key;
  }
  Command command = Command{42};
  int buttons = 0;
  // A key outside the table returns true and leaves the command as the caller set it.
  EXPECT_TRUE(ApplyKeyTable('X', command, buttons));
  EXPECT_EQ(Code(command), 42);
}

TEST(ViewCommands, OriginAndSpaces) {
  Workspace ws;
  ResetWorkspace(ws);
  // A step is 50, and y grows downwards: Up takes 193 to 143, two steps Right take 257 to 357.
  MoveOrigin(ws, OriginStep::Up); MoveOrigin(ws, OriginStep::Right); MoveOrigin(ws, OriginStep::Right);
  EXPECT_EQ(ws.view.origin_x, 357); EXPECT_EQ(ws.view.origin_y, 143);
  MoveOrigin(ws, OriginStep::Down); MoveOrigin(ws, OriginStep::Left);
  EXPECT_EQ(ws.view.origin_x, 307); EXPECT_EQ(ws.view.origin_y, 193);
  ShowSpace(ws, false);
  EXPECT_TRUE(ws.settings.external_space); EXPECT_FALSE(ws.settings.internal_space);
  ToggleReciprocal(ws);
  EXPECT_TRUE(ws.settings.reciprocal);
}

}  // namespace
}  // namespace orv
