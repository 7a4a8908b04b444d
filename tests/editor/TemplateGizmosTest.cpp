// The gizmos a part's template asks for: TargetPoint spheres and TriggerArea volumes, found
// through nested objects and templates, placed relative to the placement.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EditorView.h"
#include "HeadlessWorld.h"
#include "host/content/AssetDatabase.h"

namespace {

// Each test writes its own templates into a temporary folder that serves as the asset root, so
// paths such as "templates/thing.json" resolve there.
class TemplateGizmos : public testing_support::HeadlessWorld {
protected:
    void SetUp() override {
        // The folder must exist before write() is used, because an ofstream does not create
        // missing directories.
        std::filesystem::create_directories(dir.path() + "/templates");
        host::AssetDatabase::setRoot(dir.path());
    }
    // The stream is a temporary, so the file is closed and complete by the time the call returns.
    void write(const std::string& path, const std::string& text) { std::ofstream(dir.file(path)) << text; }
    TempDir dir;
};

TEST_F(TemplateGizmos, FindsTargetPointsAndTriggerAreasWithTheirOffsets) {
    // The marker's own root position must not count when another template places it. If it did,
    // the sphere would be expected at (9, 10, 5), not (0, 1, -4).
    write("templates/marker.json", R"({ "root": { "name": "Marker", "position": [9, 9, 9],
        "children": [ { "name": "Aim", "position": [0, 1, 0],
                        "components": [ { "type": "TargetPoint", "fields": { "_gizmoRadius": 0.5, "_gizmoColor": [0, 1, 0, 1] } } ] } ] } })");
    // "Plain" has a collider but no TriggerArea, so it must give no gizmo; that is why two are
    // expected from three children.
    write("templates/thing.json", R"({ "root": { "name": "Thing", "position": [100, 0, 0],
        "children": [
          { "name": "Zone", "position": [1, 0, 2],
            "components": [ { "type": "BoxCollider", "fields": { "_isTrigger": true, "_size": [2, 1, 3] } },
                            { "type": "TriggerArea" } ] },
          { "template": "templates/marker.json", "position": [0, 0, -4] },
          { "name": "Plain", "components": [ { "type": "BoxCollider" } ] } ] } })");
    const std::vector<editor::TemplateGizmo> g = editor::templateGizmos("templates/thing.json");
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].kind, editor::TemplateGizmo::Kind::TriggerVolume);
    EXPECT_EQ(g[0].offset, (host::Vec3{1, 0, 2}));  // the root's own place is the placement's
    EXPECT_EQ(g[0].size, (host::Vec3{2, 1, 3}));
    EXPECT_EQ(g[1].kind, editor::TemplateGizmo::Kind::TargetSphere);
    // The placement's (0, 0, -4) plus Aim's (0, 1, 0) inside the marker.
    EXPECT_EQ(g[1].offset, (host::Vec3{0, 1, -4}));
    // A sphere carries its radius in size.x.
    EXPECT_EQ(g[1].size.x, 0.5f);
    EXPECT_EQ(g[1].color, host::Color(0, 1, 0, 1));
}

TEST_F(TemplateGizmos, AMissingOrSelfPlacingTemplateGivesWhatItCan) {
    EXPECT_TRUE(editor::templateGizmos("templates/none.json").empty());
    // The self-placement comes before "Aim", so a point is found only if the search goes on to the
    // next child after the nested copies end.
    write("templates/loop.json", R"({ "root": { "name": "Loop",
        "children": [ { "template": "templates/loop.json" },
                      { "name": "Aim", "components": [ { "type": "TargetPoint" } ] } ] } })");
    const std::vector<editor::TemplateGizmo> g = editor::templateGizmos("templates/loop.json");
    EXPECT_FALSE(g.empty());           // the loop ends at its depth limit
    EXPECT_EQ(g.back().size.x, 1.0f);  // TargetPoint's default radius
}

}  // namespace
