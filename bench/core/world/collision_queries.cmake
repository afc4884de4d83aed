vantrel_add_bench(collision_queries DEPS core)
