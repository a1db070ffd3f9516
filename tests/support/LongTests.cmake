# Rough seconds of the longest discovered tests under the sanitizers, read by CTest
# so that it starts them first (a name that no longer exists is ignored). Tests
# added with add_test carry their COST where they are added.
set_tests_properties(KillTest.ProgressSurvivesAHundredKillsAtRandomMoments PROPERTIES COST 150)
set_tests_properties(rendered.MenuScreensTest.EachScreenDrawsItsArtOverTheStage PROPERTIES COST 20)
set_tests_properties(Playthrough.ThreeLoopsLeaveTheStoreAsTheRulesSay PROPERTIES COST 15)
