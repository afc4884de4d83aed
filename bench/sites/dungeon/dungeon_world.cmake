vantrel_add_bench(dungeon_world DEPS sites worldgen)
