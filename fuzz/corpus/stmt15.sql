SELECT * FROM (
Select codigo "Código", descricao "Cidade", uf " UF " From Norva_Fin.Cidade
)
/* Clausula WHERE */
WHERE Upper("Cidade") LIKE '%SãO%' 
/* Clausula ORDER BY */
ORDER BY "Código"