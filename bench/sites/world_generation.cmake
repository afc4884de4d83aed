vantrel_add_bench(world_generation DEPS sites worldgen)
