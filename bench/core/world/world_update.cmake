vantrel_add_bench(world_update DEPS core)
