// The camera accessors, the automatic view's choice and the interaction's
// view angles.
#include "view3d/camera.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/state.hpp"
#include "platform/message_box.hpp"
#include "view3d/frame.hpp"
#include "view3d/view_state.hpp"
#include "view3d/views.hpp"

namespace {

// Each test sets or reads the shared CAMARA and VISTA through the view3d calls, then checks the
// stored fields, with core::STATUS or the message boxes showing a refusal. That state is global,
// so SetUp starts every test from default values.
class Camera : public testing::Test {
 protected:
  void SetUp() override {
    core::FICHSES = {};
    core::STATUS = 0;
    core::ESTADO = {};
    platform::clear_message_boxes();
    view3d::CAMARA = {};
    view3d::VISTA = {};
  }
  // Some tests end with STATUS at 1 on purpose; resetting it here keeps that error from reaching
  // later tests in the same process.
  void TearDown() override {
    core::STATUS = 0;
    view3d::CAMARA = {};
    view3d::VISTA = {};
  }
};

TEST_F(Camera, UpVectorIsKeptOfLengthOneAndAZeroOneIsRefused) {
  double x = 0, y = 0, z = 2;
  view3d::VTM_UP("PONER", x, y, z);
  EXPECT_EQ(view3d::CAMARA.Arriba, (std::array<double, 3>{0, 0, 1}));
  // A zero vector has no direction to scale to length one, so the call reports it through STATUS.
  x = y = z = 0;
  view3d::VTM_UP("PONER", x, y, z);
  EXPECT_EQ(core::STATUS, 1);
}

TEST_F(Camera, ZoomMustBePositiveAndTheDerivedScaleFollowsZoomAndFraming) {
  double z = 2;
  view3d::VTM_ZOOM("PONER", z);
  EXPECT_DOUBLE_EQ(view3d::CAMARA.sx, 2.0);
  double fx = 0.25, fy = 0.5;
  view3d::VTM_ENCUADRE("PONER", fx, fy);
  EXPECT_EQ(view3d::CAMARA.Cuadro, (std::array<float, 4>{0, 1, 0, 1}));
  EXPECT_DOUBLE_EQ(view3d::CAMARA.ox, 0.25);
  EXPECT_DOUBLE_EQ(view3d::CAMARA.oy, 0.5);
  // A refused zoom leaves both Zoom and the derived sx at 2, and the refusal is read from the last
  // message box.
  double zero = 0;
  view3d::VTM_ZOOM("PONER", zero);
  EXPECT_DOUBLE_EQ(view3d::CAMARA.Zoom, 2.0);
  EXPECT_DOUBLE_EQ(view3d::CAMARA.sx, 2.0);
  ASSERT_FALSE(platform::message_boxes().empty());
  EXPECT_NE(platform::message_boxes().back().text.find("Zoom no valido ("), std::string::npos);
}

TEST_F(Camera, AngleAndZoomCompareFiveCharactersTheOthersTheWholeWord) {
  double a = 0.5;
  view3d::VTM_ANGULO("PONERxx", a);
  // The parameter works both ways: PONER reads it, COGER overwrites it, hence a variable that
  // starts at a different value.
  double back = 0;
  view3d::VTM_ANGULO("COGER", back);
  EXPECT_EQ(back, 0.5);
  double x = 1, y = 2, z = 3;
  view3d::VTM_CAMARA("PONERxx", x, y, z);
  EXPECT_EQ(core::STATUS, 1);
}

TEST_F(Camera, AutomaticViewByTheSpanningAxes) {
  struct Case {
    double dx, dy, dz;
    const char* view;
    const char* axis;
    double E1, E2;
  };
  // With dx 10 and dz 6, a dy of 0.2 still counts as flat, while 0.26 brings the oblique view,
  // whose E1 is about 6.664. When just one axis has extent, the missing side gets a tenth of it: 8
  // gives 0.8. A box with no extent yields empty names and zero sizes.
  for (const Case& c : {Case{10, 0, 6, "VistaXZN", "EjeZ", 10, 6}, Case{10, 0.2, 6, "VistaXZN", "EjeZ", 10, 6},
                        Case{10, 0.26, 6, "VistaXYZ4", "EjeZ", (10 + 0.26) * 0.75 * 0.8660247921943665, 6},
                        Case{0, 8, 0, "VistaXY", "EjeY", 0.8, 8}, Case{8, 0, 0, "VistaXY", "EjeY", 8, 0.8},
                        Case{4, 3, 0, "VistaXY", "EjeY", 4, 3}, Case{0, 0, 5, "VistaYZ", "EjeZ", 0.5, 5},
                        Case{0, 0, 0, "", "", 0, 0}}) {
    // Two cases expect VistaXZN and differ only in dy, so the trace carries both.
    SCOPED_TRACE(std::string(c.view) + " " + std::to_string(c.dy));
    const double mins[3] = {1, 1, 1};
    const double maxs[3] = {1 + c.dx, 1 + c.dy, 1 + c.dz};
    const view3d::EleccionVista e = view3d::eleccion_vista(c.dx, c.dy, c.dz, mins, maxs);
    EXPECT_EQ(e.vista, c.view);
    EXPECT_EQ(e.eje, c.axis);
    EXPECT_NEAR(e.E1, c.E1, 1e-12);
    EXPECT_NEAR(e.E2, c.E2, 1e-12);
  }
}

TEST_F(Camera, ViewAnglesFromTheCamera) {
  // On the negative Y side of the target: azimuth 0, tilt -90.
  view3d::CAMARA.Ojo = {0, -10, 0};
  view3d::VtM_vistaCoger();
  EXPECT_NEAR(view3d::VISTA.Azimut, 0.0, 1e-12);
  EXPECT_NEAR(view3d::VISTA.Inclinacion, -90.0, 1e-12);
  EXPECT_NEAR(view3d::VISTA.tz, -10.0, 1e-12);
  // Straight above: the azimuth of a vertical vector is taken as -pi/2.
  view3d::CAMARA.Ojo = {0, 0, 5};
  view3d::VtM_vistaCoger();
  EXPECT_NEAR(view3d::VISTA.Azimut, 0.0, 1e-12);
  EXPECT_NEAR(view3d::VISTA.Inclinacion, 0.0, 1e-12);
  // The saved azimuth is 0, so the 33 written next must be gone after the restore.
  view3d::VtM_vistas("GuardarVista");
  view3d::VISTA.Azimut = 33;
  view3d::VtM_vistas("RecuperarVista");
  EXPECT_EQ(view3d::VISTA.Azimut, 0.0);
}

}  // namespace
